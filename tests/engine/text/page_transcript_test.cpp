// What a page gives to speech and to the clipboard: the words as typed, the
// inline codes gone, each ruby once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_codec.h"
#include "tests/engine/engine_fixture.h"

namespace vrd {
namespace {

// One expected utterance. In the tables below, interrupt is true for the first text of a page and
// false for what follows it.
struct Said {
  const char* text;
  bool interrupt;
};

// Speech says the ruby in place of the characters under it, so <ほし>星 is heard as ほし, while the
// clipboard keeps both as 星（ほし）. With V001 at 3, [?V001+2] is told as 5.
TEST(PageTranscriptTest, PagesAndChoicesAreToldWithoutTheirCodes) {
  const struct {
    const char* what;
    const char* script;
    std::vector<Said> said;
    const char* clipboard;
  } cases[] = {
      {"a page with ruby, codes, a name and a line wait",
       "*win_open\n!V001=3\n"
       "丘の<ほし>星が[col 3]瞬く%10。[?V001+2]個の<らいと>ＬＥＤ[wait 5]\n"
       ">＄０\n「<ねが>願いを」〓\nまだ続く\n\\\n",
       {{"丘のほしが瞬く。5個のらいと\nソラト\n「ねがいを」", true}, {"まだ続く\n", false}},
       "丘の星（ほし）が瞬く。5個のＬＥＤ（らいと）\nソラト\n「願（ねが）いを」まだ続く"},
      {"a choice after the text",
       "*win_open\n文です。\n*select\n{一つ目\n{二つ目\n}",
       {{"文です。\n", true}, {"一つ目\n二つ目\n", false}},
       "文です。\n一つ目\n二つ目"},
  };
  for (const auto& c : cases) {
    testing::EngineFixture game({{"MAIN", platform::Utf8ToCp932Lossy(c.script)}});
    game.Start();
    game.form->config.speech = 1;
    game.form->config.text_hook = 1;
    game.RunUntil(4000);
    // The first script stands at its 〓 wait by now. The click passes it, and the rest of the page
    // is spoken as a second piece.
    game.platform.ScheduleClick(game.platform.TickCount(), 400, 300);
    game.RunUntil(8000);
    const auto& said = game.platform.SpeechRecord().said;
    // The loop below indexes both lists, so a different length has to end the test here.
    ASSERT_EQ(said.size(), c.said.size()) << c.what;
    for (std::size_t i = 0; i < said.size(); ++i) {
      EXPECT_EQ(said[i].text, c.said[i].text) << c.what << " #" << i;
      EXPECT_EQ(said[i].interrupt, c.said[i].interrupt) << c.what << " #" << i;
    }
    // The page is copied once as a whole, although it was spoken in two pieces.
    ASSERT_EQ(game.platform.ClipboardTexts().size(), 1u) << c.what;
    EXPECT_EQ(game.platform.ClipboardTexts()[0], c.clipboard) << c.what;
  }
}

TEST(PageTranscriptTest, TheSpeechKeyReadsThePageAndSwitchesOff) {
  testing::EngineFixture game({{"MAIN", platform::Utf8ToCp932Lossy("*win_open\n星を見た。\n=\n")}});
  game.Start();
  game.RunUntil(3000);
  EXPECT_TRUE(game.platform.SpeechRecord().said.empty());  // off by default
  // Switching on stores the setting and reads the page already shown, without waiting for a new
  // one.
  game.form->FormKeyPress('r');
  EXPECT_EQ(game.settings.ReadInteger(platform::kGameKey, "Speech", 0), 1);
  ASSERT_EQ(game.platform.SpeechRecord().said.size(), 1u);
  EXPECT_EQ(game.platform.SpeechRecord().said[0].text, "星を見た。\n");
  // The capital letter works the same switch, and turning speech off also silences it.
  game.form->FormKeyPress('R');
  EXPECT_EQ(game.form->config.speech, 0);
  EXPECT_EQ(game.platform.SpeechRecord().silenced, 1);
  EXPECT_TRUE(game.platform.ClipboardTexts().empty());  // the text hook is off
}

}  // namespace
}  // namespace vrd
