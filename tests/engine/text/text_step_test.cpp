/*
 * Types short scripts into the character grid and checks where each character lands, when it
 * appears and what holds the script up. A test writes its script in UTF-8, converts it, starts an
 * engine on a virtual clock and runs passes, then compares grid rows, the character count and the
 * wait state. Pauses are counted in Timer1 ticks of 55 ms, while undelayed typing follows the 30
 * ms idle tick. Drawing is checked only for ruby, by comparing two screens, and the tag parser is
 * tested on its own at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/sound/sound.h"
#include "engine/text/inline_codes.h"
#include "engine/text/text.h"
#include "tests/engine/sound/ogg_encoder.h"
#include "tests/engine/text/text_test_support.h"

namespace vrd {
namespace {

using testing::EngineFixture;
using testing::GridRow;
using testing::Sjis;
using testing::StartScript;

struct PageCase {
  const char* script;             // UTF-8 lines
  std::vector<std::string> rows;  // expected grid rows from row 0
  // 0 when nothing holds the script, 1 for a page wait (▼ or a backslash), 2 for a line wait (〓 or
  // "=").
  int wait_kind;
};

// An underscore stands for an empty half-width column. Row 0 is kept for a name, so narration
// starts in row 1 at column 2 and an opening bracket at column 0. Large text leaves one more
// column free after each character, hence あ_い_う. An unknown tag or a ＄ without a known slot
// vanishes, and text behind a wait mark is not typed while the wait lasts.
TEST(TextStepTest, InlineCodesLayOutThePageAndSetWaits) {
  const PageCase cases[] = {
      {"夕暮れ", {"", "__夕暮れ"}, 0},
      {">ミナ\n「ねえ」", {"ミナ", "「ねえ」"}, 0},
      {"あい▼うえ", {"", "__あい"}, 1},
      {"あい〓うえ", {"", "__あい"}, 2},
      {"あ\n\nい", {"", "__あ", "", "__い"}, 0},
      {"!V001=5\n値[?V001+2]です", {"", "__値7です"}, 0},
      {"*string 2,ユウ\n[$2]だ", {"", "__ユウだ"}, 0},
      {"*string 0,ソラト\n＄０さん", {"", "__ソラトさん"}, 0},
      {"!F028=1\n＄１さん", {"", "__へたれさん"}, 0},
      {"＄Ａさん", {"", "__さん"}, 0},
      {"[unknown tag]あ[COL 3]い", {"", "__あい"}, 0},
      {"*win_open\n[2]あい[1]う", {"", "__あ_い_う"}, 0},
      {"◆あ", {"", "__◆あ"}, 0},
      {"前\n後▽消", {}, 0},
      {"a<るび>b", {"", "__ab"}, 0},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.script);
    EngineFixture engine({{"MAIN", Sjis(c.script)}});
    TForm1& form = StartScript(engine);
    engine.RunUntil(2000);
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
      EXPECT_EQ(GridRow(form, static_cast<int>(row)), c.rows[row]) << "row " << row;
    }
    // The row after the last expected one has to be empty, so a line that wraps or advances once
    // too often fails too.
    EXPECT_EQ(GridRow(form, static_cast<int>(c.rows.size())), "");
    EXPECT_EQ(form.flags.wait_kind, c.wait_kind);
  }
}

TEST(TextStepTest, ColourTagIsStoredAndLargeTextWidensOnlyTheBottomWindow) {
  // A page started by the first character would clear both, so the window is
  // opened first.
  EngineFixture engine({{"MAIN", Sjis("*win_open\n[col 3][2]ああ")}});
  TForm1& form = StartScript(engine);
  engine.RunUntil(1000);
  // The colour outlasts the end of the line that set it, whereas the column goes back to 0.
  EXPECT_EQ(form.text.colour_value, 3);
  EXPECT_EQ(form.text.column, 0);  // the line ended
  EXPECT_EQ(GridRow(form, 1), "__あ_あ");
}

// A count of 0 after "%" is not taken as a count: the pause falls back to 10 ticks and the digit
// is typed, as in あ0い. The wait and delay tags treat a negative number as no pause at all.
TEST(TextStepTest, PercentPausesTenTicksOrTheGivenCountAndSkippingIgnoresThem) {
  const struct {
    const char* line;
    int ticks;
    bool skipping;
    const char* shown;
  } cases[] = {
      {"あ%い", 10, false, "__あい"},
      {"あ%25い", 25, false, "__あい"},
      {"あ%0い", 10, false, "__あ0い"},
      {"あ[wait 7]い", 7, false, "__あい"},
      {"あ%25い", 0, true, "__あい"},
      // Negative counts would never run out: they pause as 0 does.
      {"あ%-5い", 10, false, "__あ-5い"},
      {"あ[wait -5]い", 0, false, "__あい"},
      {"[delay -3]あい", 0, false, "__あい"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EngineFixture engine({{"MAIN", Sjis(c.line)}});
    // Typed a character at a time, so the per-character delay counts too.
    TForm1& form = StartScript(engine, /*fast=*/false);
    form.flags.skip_state = c.skipping ? 1 : 0;
    const std::uint32_t start = engine.platform.TickCount();
    // Runs until the character after the pause appears.
    while (form.text.chars_on_page < 2 && engine.platform.TickCount() < start + 5000) {
      shell::RunOnePass(form);
    }
    const std::uint32_t elapsed = engine.platform.TickCount() - start;
    // The first Timer1 tick may come at once, so one tick less at least.
    EXPECT_GE(elapsed + 55, static_cast<std::uint32_t>(c.ticks * 55));
    // For 25 ticks, 25 * 55 = 1375 ms are due, and 1320 to 1575 ms pass. Adding 55 on the left of
    // the lower bound, not subtracting it on the right, keeps the unsigned arithmetic from going
    // below zero for 0 ticks.
    EXPECT_LE(elapsed, static_cast<std::uint32_t>(c.ticks * 55 + 200));
    // The loop stopped at the second character. あ%0い has a third one, so the line gets time to
    // finish before the row is compared.
    engine.RunUntil(engine.platform.TickCount() + 2000);
    EXPECT_EQ(GridRow(form, 1), c.shown);
  }
}

// Virtual times at which the characters on the page grew.
std::vector<std::uint32_t> CharacterTimes(EngineFixture& engine, int count) {
  TForm1& form = *engine.form;
  std::vector<std::uint32_t> times;
  // Starts from the present count, so characters already on the page get no entry.
  int seen = form.text.chars_on_page;
  // Gives up at 20000 ms with fewer entries than asked for, so callers have to check the size.
  while (static_cast<int>(times.size()) < count && engine.platform.TickCount() < 20000) {
    shell::RunOnePass(form);
    // Records one entry per change, not per character: several characters typed in one pass share
    // a time, and a count reset by a new page would add an entry as well. The lines used here stay
    // on one page.
    if (form.text.chars_on_page != seen) {
      seen = form.text.chars_on_page;
      times.push_back(engine.platform.TickCount());
    }
  }
  return times;
}

TEST(TextStepTest, TypingPaceFollowsTheDelayTagOnTheVirtualClock) {
  const struct {
    const char* line;
    std::uint32_t min_gap;
    std::uint32_t max_gap;
  } cases[] = {
      // One character per idle tick of 30 ms.
      {"あいうえおかきくけこ", 30, 40},
      // [delay 3]: two Timer1 ticks (55 ms each) between characters.
      {"[delay 3]あいうえおかきくけこ", 100, 150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EngineFixture engine({{"MAIN", Sjis(c.line)}});
    StartScript(engine, /*fast=*/false);
    const auto times = CharacterTimes(engine, 10);
    ASSERT_EQ(times.size(), 10u);
    // Ten times enclose nine gaps. With [delay 3] a gap is about 2 * 55 = 110 ms, inside the 100
    // to 150 allowed.
    const std::uint32_t average = (times.back() - times.front()) / 9;
    EXPECT_GE(average, c.min_gap);
    EXPECT_LE(average, c.max_gap);
  }
}

TEST(TextStepTest, FastTextTypesAWholeLineAtOnceUnlessAutoPlayIsOn) {
  for (int auto_speed : {0, 3}) {
    SCOPED_TRACE(auto_speed);
    EngineFixture engine({{"MAIN", Sjis("あいうえおかきくけこ")}});
    TForm1& form = StartScript(engine, /*fast=*/true);
    form.values.table.S(26) = auto_speed;
    // Stops after the first pass that typed something, so the count tells how much a single pass
    // types.
    while (form.text.chars_on_page == 0 && engine.platform.TickCount() < 5000) {
      shell::RunOnePass(form);
    }
    EXPECT_EQ(form.text.chars_on_page, auto_speed == 0 ? 10 : 1);
  }
}

TEST(TextStepTest, AClickDuringTypingFinishesTheLineButStopsAtTheNextWait) {
  EngineFixture engine({{"MAIN", Sjis("あいうえおかきくけこ\n=\nさしす")}});
  TForm1& form = StartScript(engine, /*fast=*/false);
  engine.RunUntil(engine.platform.TickCount() + 70);
  // At 30 ms per character only a few fit into 70 ms, so there is a rest left for the click to
  // show.
  ASSERT_LT(form.text.chars_on_page, 10);
  form.text.show_rest_at_once = true;  // what a click during typing sets
  engine.RunUntil(engine.platform.TickCount() + 70);
  // The rest of the line appears, but さしす does not: the count stays at 10 while the "=" wait
  // holds.
  EXPECT_EQ(form.text.chars_on_page, 10);
  EXPECT_EQ(form.flags.wait_kind, 2);
  // Cleared by the time the wait is reached, so one click does not carry over to the line after
  // it.
  EXPECT_FALSE(form.text.show_rest_at_once);
}

struct WrapCase {
  std::string line;               // UTF-8
  std::vector<std::string> rows;  // from row 1
};

std::string Repeat(std::string_view character, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += character;
  return out;
}

// A full-width character takes two columns and wraps once the column has reached 42: from column
// 2, 20 characters end at 2 + 20 * 2 = 42. A line-end character may still hang there. Large text
// takes three columns, so its 14th character starts at 2 + 13 * 3 = 41 and still fits, while the
// 15th would start at 44. Continuation rows start at column 2, also after a bracket.
TEST(TextStepTest, WrapsAtColumn42WithLineEndCharactersHangingAndIndentsContinuations) {
  const WrapCase cases[] = {
      // Narration from column 2 holds 20 characters, or 21 with a line end.
      {Repeat("あ", 25), {"__" + Repeat("あ", 20), "__" + Repeat("あ", 5)}},
      {Repeat("あ", 20) + "。い", {"__" + Repeat("あ", 20) + "。", "__い"}},
      {Repeat("あ", 21) + "。", {"__" + Repeat("あ", 20), "__あ。"}},
      // A bracket opens flush and holds 21, or 22.
      {"「" + Repeat("あ", 21), {"「" + Repeat("あ", 20), "__あ"}},
      {"「" + Repeat("あ", 20) + "」", {"「" + Repeat("あ", 20) + "」"}},
      // Large text: 14 characters before the wrap column.
      {"*win_open\n[2]" + Repeat("あ", 15), {"__" + Repeat("あ_", 13) + "あ", "__あ"}},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.line);
    EngineFixture engine({{"MAIN", Sjis(c.line)}});
    TForm1& form = StartScript(engine);
    engine.RunUntil(1000);
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      // Shifted by one because row 0 belongs to the name.
      EXPECT_EQ(GridRow(form, static_cast<int>(i) + 1), c.rows[i]) << "row " << i + 1;
    }
  }
}

TEST(TextStepTest, RowsPastTheGridAreNeverStored) {
  std::string script;
  // Each line of 30 wraps into a row of 20 and a row of 10, so 40 lines ask for 80 rows.
  for (int i = 0; i < 40; ++i) script += Repeat("あ", 30) + "\n";
  EngineFixture engine({{"MAIN", Sjis(script)}});
  TForm1& form = StartScript(engine);
  engine.RunUntil(2000);
  // The row counter itself runs on past the grid, so it must not be used as an index without a
  // check.
  EXPECT_GT(form.text.row, text::kGridRows);
  // Lines start in odd rows here, so the last row holds the first 20 characters of a line only as
  // long as kGridRows is even.
  EXPECT_EQ(GridRow(form, text::kGridRows - 1), "__" + Repeat("あ", 20));
}

// Random story lines of characters, marks and malformed codes: whatever they
// hold, typing stays inside the line buffer and the grid (the sanitizers of
// the test build watch every access).
TEST(TextStepTest, RandomLinesStayInsideTheirBuffers) {
  const std::vector<std::string> pieces = {
      "あ",   "。",   "「", "[",         "]",       "[2]",      "[1]", "[?V1",
      "[$9]", "[$",   "<",  ">",         "%",       "%9",       "＄",  "＄０",
      "\x81", "\xff", "a",  "[delay 0]", "[col 7]", "[wait 0]", "〓",  "▽"};
  // The fixed seed repeats the same scripts in every run. The generator's sequence is set by the
  // C++ standard, and plain remainders keep it so, whereas the library's distributions may differ
  // between implementations.
  std::mt19937 random(12345);
  for (int round = 0; round < 20; ++round) {
    std::string script;
    for (int line = 0; line < 30; ++line) {
      const int length = static_cast<int>(random() % 120);
      for (int i = 0; i < length; ++i) script += pieces[random() % pieces.size()];
      script += '\n';
    }
    EngineFixture engine({{"MAIN", Sjis(script)}});
    TForm1& form = StartScript(engine);
    // Skipping passes the waits that the random 〓 marks set, so typing gets further into the
    // script.
    form.flags.skip_state = 1;
    engine.RunUntil(3000);
    EXPECT_GE(form.text.row, 0);
  }
}

// Even an empty page gets a wait, 6 ticks at speed 1, and speed 0 still gives 3 ticks for 13
// characters. The first case, 40 characters at speed 3, is the one timed in the next test.
TEST(TextStepTest, AutoWaitComesFromTheCharactersOnThePage) {
  EngineFixture engine({{"MAIN", ""}});
  TForm1& form = StartScript(engine);
  const struct {
    int chars;
    int speed;
    int ticks;
  } cases[] = {{40, 3, 15}, {0, 1, 6}, {100, 10, 58}, {13, 0, 3}};
  for (const auto& c : cases) {
    form.text.chars_on_page = c.chars;
    form.values.table.S(26) = c.speed;
    text::StartAutoWait(form);
    EXPECT_EQ(form.flags.auto_wait, c.ticks) << c.chars << " at speed " << c.speed;
  }
}

TEST(TextStepTest, AutoPlayPassesAPageWaitAfterTheAutoWait) {
  EngineFixture engine({{"MAIN", Sjis(Repeat("あ", 20) + "\n" + Repeat("い", 20) + "\n\\\nう")}});
  TForm1& form = StartScript(engine, /*fast=*/false);
  form.values.table.S(26) = 3;
  while (form.flags.wait_kind == 0 && engine.platform.TickCount() < 20000) shell::RunOnePass(form);
  ASSERT_EQ(form.flags.wait_kind, 1);
  // 40 characters at speed 3 make the auto wait 15 ticks, or 825 ms.
  ASSERT_EQ(form.text.chars_on_page, 40);
  const std::uint32_t start = engine.platform.TickCount();
  while (form.flags.wait_kind != 0 && engine.platform.TickCount() < 20000) shell::RunOnePass(form);
  const std::uint32_t waited = engine.platform.TickCount() - start;
  // 15 Timer1 ticks of 55 ms, give or take one tick and one idle pass.
  EXPECT_GE(waited, 14u * 55);
  // The bounds come to 770 and 945 ms around those 825.
  EXPECT_LE(waited, 16u * 55 + 65);
  EXPECT_EQ(GridRow(form, 1), "__う");  // a new page began with the next line
}

TEST(TextStepTest, VoiceTagPlaysTheVoiceForWaitVEndAndReplay) {
  EngineFixture engine({{"MAIN", Sjis("あ[voice V1 ]い\n*wait_v_end\nう")}});
  // The archive is written before the script starts, so that the voice tag finds V1 in it.
  testing::WriteFile(engine.folder / "mg_ogg1.vrd",
                     testing::ArchiveBytes({{"V1", testing::EncodeOggTone(22050, 1.0)}}, false));
  engine.platform.SetSoundOutput(true);
  TForm1& form = StartScript(engine);
  while (form.text.chars_on_page < 2 && engine.platform.TickCount() < 5000) {
    shell::RunOnePass(form);
  }
  // Read after い has appeared, when the voice is already running, so slightly less than its full
  // second remains. The bound below is therefore 900 ms.
  const std::uint32_t started = engine.platform.TickCount();
  EXPECT_TRUE(sound::IsVoicePlaying(form));
  // The page list keeps the tag's trailing space, while the name of the last voice is stored
  // without it.
  EXPECT_EQ(form.text.page_voice_list, "V1 ");
  EXPECT_EQ(form.sound.last_voice, "V1");
  // The next line waits for the voice's second to end.
  while (form.text.chars_on_page < 3 && engine.platform.TickCount() < 5000) {
    shell::RunOnePass(form);
  }
  EXPECT_GE(engine.platform.TickCount() - started, 900u);
  EXPECT_FALSE(sound::IsVoicePlaying(form));
  // The voice has ended by now, so sound after this key can only be a replay.
  form.FormKeyPress('v');
  EXPECT_TRUE(sound::IsVoicePlaying(form));
}

// The box of what drawing the ruby changes on the screen.
struct Extent {
  // Starts inside out, with left beyond right, so the first changed pixel sets all four edges.
  int left = 800, top = 600, right = -1, bottom = -1;
};
// Compares three bytes per pixel and widens the box around those that differ. Equal pictures leave
// right at -1, which the caller tests. Picture b has to be at least as large as a.
Extent ChangedExtent(const render::Picture& a, const render::Picture& b) {
  Extent box;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (std::equal(a.Row(y) + x * 3, a.Row(y) + x * 3 + 3, b.Row(y) + x * 3)) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
             std::max(box.bottom, y)};
    }
  }
  return box;
}

// In the bottom window a column is 16 pixels wide and a row 41 high, from 48, 432; on the full
// screen it is 18 and 36, from 32, 32. In the first case あ fills columns 2 and 3 of row 1, so え is
// drawn at 48 + 4 * 16 = 112, 473. Full-screen text wraps after 19 characters and continues at
// column 0 without an indent.
TEST(TextStepTest, RubySitsJustAboveTheNextCharacterInBothLayouts) {
  const struct {
    std::string before;  // the script up to the ruby
    int cell_x;          // where the character after it is drawn
    int cell_y;
  } cases[] = {
      {"あ", 48 + 4 * 16, 432 + 41},
      // At the wrap column: over the indented start of the next row.
      {Repeat("あ", 20), 48 + 2 * 16, 432 + 2 * 41},
      {"*mode 1\nあ", 32 + 2 * 18, 32},
      {"*mode 1\nあ\nいう", 32 + 4 * 18, 32 + 36},
      {"*mode 1\n" + Repeat("あ", 19), 32, 32 + 36},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    render::Picture screens[2];
    for (int with_ruby = 0; with_ruby < 2; ++with_ruby) {
      // Both runs type the same page apart from the ruby, each on a new engine. If the ruby took
      // up a column, え would move and the changed box would grow past the bounds below.
      EngineFixture engine({{"MAIN", Sjis(c.before + (with_ruby ? "<るび>" : "") + "え")}});
      TForm1& form = StartScript(engine);
      engine.RunUntil(3000);
      screens[with_ruby] = form.screen.display_buffer;
    }
    const Extent box = ChangedExtent(screens[0], screens[1]);
    ASSERT_GE(box.right, 0) << "no ruby drawn";
    // Two characters 9 pixels high, 3 pixels in and 8 above the cell.
    EXPECT_GE(box.left, c.cell_x + 2);
    EXPECT_LE(box.right, c.cell_x + 3 + 20);
    EXPECT_GE(box.top, c.cell_y - 9);
    // For the cell at 112, 473 the ruby has to stay within x 114 to 135 and y 464 to 475.
    EXPECT_LE(box.bottom, c.cell_y + 2);
  }
}

// A keyword matches as a prefix, so "colour" is read as col with "our" left over. Only voice needs
// the space after it and swallows it, giving "v01", while the others pass it on, as in " 4". A
// body without a match comes back whole as the arguments.
TEST(TextStepTest, InlineTagKeywordsMatchInTableOrderIgnoringCase) {
  const struct {
    const char* body;
    text::TagKeyword keyword;
    const char* arguments;
  } cases[] = {
      {"gra Ahill 5", text::TagKeyword::kPicture, " Ahill 5"},
      {"GRA x", text::TagKeyword::kPicture, " x"},
      {"1", text::TagKeyword::kNormalText, ""},
      {"2", text::TagKeyword::kLargeText, ""},
      {"col 4", text::TagKeyword::kColour, " 4"},
      {"Wait 9", text::TagKeyword::kWait, " 9"},
      {"voice v01", text::TagKeyword::kVoice, "v01"},
      {"voicex", text::TagKeyword::kUnknown, "voicex"},
      {"clrb L", text::TagKeyword::kClearSlots, " L"},
      {"delay 2", text::TagKeyword::kDelay, " 2"},
      {"?V1*2", text::TagKeyword::kExpression, "V1*2"},
      {"$3", text::TagKeyword::kNameSlot, "3"},
      {"colour", text::TagKeyword::kColour, "our"},
  };
  for (const auto& c : cases) {
    const text::InlineTag tag = text::ParseInlineTag(c.body);
    EXPECT_EQ(tag.keyword, c.keyword) << c.body;
    EXPECT_EQ(tag.arguments, c.arguments) << c.body;
  }
}

}  // namespace
}  // namespace vrd
