#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/platform/cpu_time.h"

namespace vrd::platform {
namespace {

TEST(TextCodecTest, Cp932RoundTrips) {
  const struct {
    const char* utf8;
    std::string cp932;
  } cases[] = {
      {"abc", "abc"},
      {"▼", "\x81\xA5"},
      {"〓", "\x81\xAC"},
      {"＄", "\x81\x90"},
      {"ゲームを終了しますか？",
       "\x83\x51\x81\x5B\x83\x80\x82\xF0\x8F\x49\x97\xB9\x82\xB5"
       "\x82\xDC\x82\xB7\x82\xA9\x81\x48"},
      {"ｱ", "\xB1"},      // half-width katakana is one byte
      {"①", "\x87\x40"},  // a vendor extension of the code page
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
    EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
  }
}

TEST(TextCodecTest, InvalidInputIsRefusedStrictlyAndMarkedWhenLossy) {
  EXPECT_FALSE(Cp932ToUtf8("a\x81").has_value());             // a lead byte with nothing after it
  EXPECT_FALSE(Utf8ToCp932("\xF0\x9F\x98\x80").has_value());  // no CP932 form
  EXPECT_EQ(Cp932ToUtf8Lossy("a\x81"), "a\xEF\xBF\xBD");
  EXPECT_EQ(Utf8ToCp932Lossy("x\xF0\x9F\x98\x80y"), "x?y");
}

// Hostile text (a settings value of nothing but invalid bytes) costs time in
// proportion to its length: eight times the input may not take much more than
// eight times as long, in either direction.
TEST(TextCodecTest, InvalidBytesKeepLossyConversionsLinear) {
  const auto best_seconds = [](const std::function<std::string(std::string_view)>& convert,
                               const std::string& input) {
    return BestCpuSeconds([&] { EXPECT_FALSE(convert(input).empty()); });
  };
  const struct {
    const char* what;
    std::function<std::string(std::string_view)> convert;
    std::string_view unit;  // repeated to make the input
  } cases[] = {
      {"UTF-8 to CP932", Utf8ToCp932Lossy, "\xFF"},
      {"UTF-8 to CP932, valid text between", Utf8ToCp932Lossy, "a\xC3"},
      {"CP932 to UTF-8", Cp932ToUtf8Lossy, "\xFF"},
  };
  constexpr std::size_t kSmall = 4096;
  for (const auto& c : cases) {
    std::string small;
    for (std::size_t i = 0; i < kSmall; ++i) small += c.unit;
    std::string large;
    for (int i = 0; i < 8; ++i) large += small;
    const double ratio = best_seconds(c.convert, large) / best_seconds(c.convert, small);
    EXPECT_LT(ratio, 20.0) << c.what;
  }
  EXPECT_EQ(Utf8ToCp932Lossy(std::string(3, '\xFF')), "???");
  EXPECT_EQ(Cp932ToUtf8Lossy("\xFF\xFF"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(TextCodecTest, PathsFromCp932AreUtf8WithSlashes) {
  const struct {
    std::string cp932;
    const char* path;
  } cases[] = {
      {"D:\\GAME\\", "D:/GAME/"},
      {"\x83\x66\x83\x42\x83\x58\x83\x4E\\", "ディスク/"},
      {"\x95\x5C\x8E\xA6", "表示"},  // the trail byte 0x5C is not a separator
      {"a\x81", "a\xEF\xBF\xBD"},    // undefined: names nothing that exists
  };
  for (const auto& c : cases) EXPECT_EQ(PathFromCp932(c.cp932).string(), c.path) << c.path;
}

}  // namespace
}  // namespace vrd::platform
