#include <gtest/gtest.h>

#include "platform/text_codec.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/render/golden.h"

namespace vrd::text {
namespace {

// A page typed over a solid background: the speaker row, an indented
// narration row and a bracketed row that starts flush.
TEST(TypedPageTest, GoldenPageAndItsLayout) {
  testing::EngineFixture engine(
      {{"MAIN", platform::Utf8ToCp932Lossy("*gra S024\n>ミナ\n「流れ星、見えた？」\n"
                                           "風が静かに吹いていた。\n=")}});
  TForm1& form = engine.Start();
  engine.Run(20000);
  ASSERT_EQ(form.flags.wait_kind, 2);
  // The layout does not depend on the font's pixels.
  const auto row = [&](int r) {
    const auto& bytes = form.text.char_grid[static_cast<std::size_t>(r)];
    return std::string(reinterpret_cast<const char*>(bytes.data()), 8);
  };
  EXPECT_EQ(row(0).substr(0, 4), platform::Utf8ToCp932Lossy("ミナ"));
  EXPECT_EQ(row(1).substr(0, 2), platform::Utf8ToCp932Lossy("「"));
  EXPECT_EQ(row(2).substr(0, 2), std::string(2, '\0'));  // the narration's indent
  EXPECT_EQ(row(2).substr(2, 2), platform::Utf8ToCp932Lossy("風"));
  // The pixels come from the font the dependency script installs.
  testing::ExpectGoldenFrame("typed_page", form.screen.display_buffer);
}

}  // namespace
}  // namespace vrd::text
