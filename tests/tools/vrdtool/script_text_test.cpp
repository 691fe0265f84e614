/*
 * Checks the conversion between UTF-8 script text and the stored form, in which each CP932 byte is
 * negated modulo 256 and each line ends with a NUL. Tables of text and stored bytes pin down both
 * directions, a longer Japanese script goes there and back, and the remaining tests probe the size
 * limits and the error messages. The name passed to either function serves to label errors.
 */
#include "tools/vrdtool/script_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vrd::tool {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One text and its stored bytes, used in both directions. Where line ends are not normalised the
// same pair would fit either test.
struct CodecCase {
  const char* label;
  std::string text;
  Bytes stored;
};

// "こんにちは" in CP932 is 82 B1 82 F1 82 C9 82 BF 82 CD; stored negated.
const Bytes kHelloStored = {0x7E, 0x4F, 0x7E, 0x0F, 0x7E, 0x37, 0x7E, 0x41, 0x7E, 0x33, 0x00};

// 'D' is 0x44 and is stored as 0x100 - 0x44 = 0xBC. A missing last NUL is kept as a missing line
// end, not repaired.
TEST(ScriptTextTest, DecodesStoredBytes) {
  const CodecCase cases[] = {
      {"one line", "D\n", {0xBC, 0x00}},
      {"empty", "", {}},
      {"empty lines", "A\n\n", {0xBF, 0x00, 0x00}},
      {"no final line end", "A", {0xBF}},
      {"Japanese", "こんにちは\n", kHelloStored},
  };
  for (const CodecCase& c : cases) {
    auto text = DecodeScript(c.stored, "t");
    ASSERT_TRUE(text) << c.label << ": " << text.error();
    EXPECT_EQ(*text, c.text) << c.label;
  }
}

// Encoding normalises, so it does not mirror decoding: a last line without a line end still gets
// its NUL, and CRLF counts as one line end. The byte-order mark literal is split because D is a
// hex digit and would otherwise join the escape before it.
TEST(ScriptTextTest, EncodesText) {
  const CodecCase cases[] = {
      {"LF", "D\n", {0xBC, 0x00}},
      {"CRLF and a final line without line end", "D\r\nE", {0xBC, 0x00, 0xBB, 0x00}},
      {"byte-order mark dropped",
       "\xEF\xBB\xBF"
       "D\n",
       {0xBC, 0x00}},
      {"empty", "", {}},
      {"empty lines", "\n\r\n", {0x00, 0x00}},
      {"Japanese", "こんにちは", kHelloStored},
  };
  for (const CodecCase& c : cases) {
    auto stored = EncodeScript(c.text, "t");
    ASSERT_TRUE(stored) << c.label << ": " << stored.error();
    EXPECT_EQ(*stored, c.stored) << c.label;
  }
}

// The text ends with a line end on purpose, since encoding would add one and the comparison would
// fail. It mixes ASCII, two-byte characters and half-width katakana, which take one byte in CP932.
TEST(ScriptTextTest, JapaneseScriptRoundTrips) {
  const std::string text =
      "*start\n「こんにちは、世界。」\n選択肢：はい／いいえ\n\\wait 100 ～ 半角ｶﾅ\n";
  auto stored = EncodeScript(text, "t");
  ASSERT_TRUE(stored) << stored.error();
  auto decoded = DecodeScript(*stored, "t");
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_EQ(*decoded, text);
}

TEST(ScriptTextTest, LimitsCountCp932Bytes) {
  // 1023 two-byte characters and one ASCII byte: 2047 bytes in CP932 (3070 in UTF-8).
  std::string longest_line;
  for (int i = 0; i < 1023; ++i) longest_line += "あ";
  longest_line += "a\n";
  EXPECT_TRUE(EncodeScript(longest_line, "t"));

  std::string largest_script;  // 128 lines of 2047 bytes + NUL: exactly 262144 bytes
  for (int i = 0; i < 128; ++i) largest_script += std::string(2047, 'a') + "\n";
  auto stored = EncodeScript(largest_script, "t");
  ASSERT_TRUE(stored) << stored.error();
  EXPECT_EQ(stored->size(), kMaxScriptBytes);
}

TEST(ScriptTextTest, RefusesBadTextNamingFileAndLine) {
  std::string too_many_bytes;
  // One line more than the largest script: 129 * 2048 = 264192 bytes, while each line alone is
  // within its limit.
  for (int i = 0; i < 129; ++i) too_many_bytes += std::string(2047, 'a') + "\n";
  std::string two_byte_line;
  // 1024 * 2 = 2048 bytes, one too many, though the line has only 1024 characters.
  for (int i = 0; i < 1024; ++i) two_byte_line += "あ";
  const struct {
    std::string text;
    std::vector<std::string> message_parts;
  } cases[] = {
      {"ok\n\xFF\n", {"scene.txt", "line 2", "UTF-8"}},
      {"ok\n\xC0\xAF\n", {"line 2", "UTF-8"}},  // overlong '/'
      {"A\nB\nこ😀\n", {"scene.txt", "line 3", "U+1F600"}},
      {"ok\n" + std::string(2048, 'a'), {"scene.txt", "line 2", "2048", "2047"}},
      {two_byte_line, {"line 1", "2048"}},
      {too_many_bytes, {"scene.txt", "262144"}},
      {"A\rB\n", {"line 1", "carriage return"}},
      {std::string("A\0B\n", 4), {"line 1", "NUL"}},
  };
  for (const auto& c : cases) {
    auto stored = EncodeScript(c.text, "scene.txt");
    ASSERT_FALSE(stored) << c.message_parts[0];
    for (const std::string& part : c.message_parts) {
      EXPECT_NE(stored.error().find(part), std::string::npos) << stored.error();
    }
  }
}

TEST(ScriptTextTest, RefusesStoredBytesThatAreNotCp932) {
  // 0x7E is a negated 0x82, a lead byte that a NUL cannot follow.
  auto decoded = DecodeScript(Bytes{0xBF, 0x00, 0x7E, 0x00}, "mg_data.vrd:S1");
  ASSERT_FALSE(decoded);
  EXPECT_NE(decoded.error().find("mg_data.vrd:S1: line 2"), std::string::npos) << decoded.error();
}

}  // namespace
}  // namespace vrd::tool
