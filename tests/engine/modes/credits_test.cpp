/*
 * Checks how credit lines are parsed and placed, then plays whole credit rolls in a headless
 * engine. The first two tests call the parsing and layout functions directly. The others build a
 * Credits object, whose constructor runs one script command to its end and keeps the time it took
 * and the run mode of each frame. They then compare those records with durations worked out from
 * the script data, on the platform's virtual clock.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/modes/credit_script.h"
#include "tests/engine/engine_fixture.h"

namespace vrd::modes {
namespace {

// A keyword is upper-cased and holds at most 10 letters. Whatever follows the tenth becomes the
// argument, so "verylongkeyword x" splits into "VERYLONGKE" and "yword x". A line without a
// command mark keeps its whole text as the argument.
TEST(CreditScriptTest, CommandLinesAndTextLines) {
  struct Case {
    std::string_view line;
    bool is_command;
    std::string keyword;
    std::string_view argument;
  } cases[] = {
      {"*music 3", true, "MUSIC", "3"}, {"@Wait\t10", true, "WAIT", "10"},
      {"*RESET", true, "RESET", ""},    {"*verylongkeyword x", true, "VERYLONGKE", "yword x"},
      {"Staff", false, "", "Staff"},    {"", false, "", ""},
  };
  for (const Case& c : cases) {
    const CreditLine parsed = ParseCreditLine(c.line);
    EXPECT_EQ(parsed.is_command, c.is_command) << c.line;
    EXPECT_EQ(parsed.keyword, c.keyword) << c.line;
    EXPECT_EQ(parsed.argument, c.argument) << c.line;
  }
}

// Horizontally, "x" centres the line at (400 - 100) / 2 = 150 and "r" puts it at 400 - 100 = 300.
// Vertically, "y" centres the block of three 32-pixel lines at (400 - 96) / 2 = 152. A direction
// with no letter starts at 0.
TEST(CreditScriptTest, AlignmentPlacesTheBlockInTheRectangle) {
  // A 400 x 400 rectangle, a block of 3 lines, a line 100 pixels wide.
  struct Case {
    std::string_view letters;
    int x;
    int first_y;
  } cases[] = {
      {"xy", 150, 152}, {"ry", 300, 152}, {"r", 300, 0}, {"", 0, 0}, {"x", 150, 0}, {"y", 0, 152},
  };
  for (const Case& c : cases) {
    CreditLayout layout;
    ApplyCenter(layout, c.letters);
    EXPECT_EQ(CreditLineX(layout, 100), c.x) << c.letters;
    EXPECT_EQ(CreditLineY(layout, 0, 3), c.first_y) << c.letters;
    EXPECT_EQ(CreditLineY(layout, 2, 3), c.first_y + 2 * kCreditLineHeight) << c.letters;
  }
  CreditLayout layout;
  // The four numbers are left, top, right and bottom, giving a rectangle of 200 x 100. A fresh
  // layout centres both ways, and positions are relative to the rectangle: (200 - 60) / 2 = 70,
  // not 170.
  EXPECT_TRUE(ApplyWindow(layout, "100,50,300,150"));
  EXPECT_EQ(CreditLineY(layout, 0, 1), 34);  // (100 - 32) / 2
  EXPECT_EQ(CreditLineX(layout, 60), 70);
  // A right edge left of the left edge is refused, and the earlier rectangle stays in force.
  EXPECT_FALSE(ApplyWindow(layout, "300,50,100,150"));
  EXPECT_EQ(layout.Width(), 200);
}

// A script that runs `command` once and then marks V001; records when the
// command ended and the run mode on every frame it presented.
struct Credits : testing::EngineFixture {
  Credits(const std::string& command, std::pair<std::string, std::string> data,
          bool completed = false, std::uint32_t click_after_ms = 0)
      : testing::EngineFixture({{"MAIN", "*sleep 0\n" + command + "\n!V001=1\n*sleep 0"}, data}) {
    Start();
    // The form exists only after Start, and the flag has to be set before the first sleep ends and
    // the command runs.
    if (completed) form->values.e_flags.Set(kGameCompletedFlag);
    RunUntil(100);
    // Observing starts while the script rests in its first sleep, so that the first mode recorded
    // is the one the command set.
    platform.SetFrameObserver([this](const platform::FrameView&, std::uint32_t) {
      modes_seen.push_back(form->flags.run_mode);
    });
    start_ms = platform.TickCount();
    platform.ScheduleClick(start_ms, 400, 300);  // past the first sleep
    if (click_after_ms != 0) platform.ScheduleClick(start_ms + click_after_ms, 400, 300);
    // V001 marks the end of the command. The limit of 60 virtual seconds ends the loop if the
    // command hangs, and the final sleep in the script holds it there after the mark.
    while (!form->Closed() && form->values.table.V(1) == 0 &&
           platform.TickCount() < start_ms + 60000) {
      shell::RunOnePass(*form);
    }
    took_ms = platform.TickCount() - start_ms;
  }
  std::uint32_t start_ms = 0;
  std::uint32_t took_ms = 0;
  std::vector<std::int32_t> modes_seen;
};

TEST(EndRollTest, CreditScriptWaitsFromItsTimeBaseAndIgnoresClicks) {
  // Two waits of 10 make up the 2000 ms expected, so one unit is 100 ms. The click at 500 ms would
  // shorten the roll if it were obeyed.
  Credits roll("*roll staff", {"STAFF", "*RESET\nA line\n*PUT 0\n*WAIT 10\n*ERA 0\n*WAIT 10"},
               false, 500);
  EXPECT_GE(roll.took_ms, 2000u);
  EXPECT_LT(roll.took_ms, 2300u);
  ASSERT_FALSE(roll.modes_seen.empty());
  EXPECT_EQ(roll.modes_seen.front(), shell::kModeRoll);
  EXPECT_EQ(roll.form->flags.run_mode, shell::kModeScript);
}

TEST(EndRollTest, MissingCreditScriptDoesNothing) {
  // The wait of 50 in the other script would take 5000 ms, so a time below 200 ms shows that it
  // was not played instead.
  Credits roll("*roll nothing", {"OTHER", "*WAIT 50"});
  EXPECT_LT(roll.took_ms, 200u);
  EXPECT_EQ(roll.form->flags.run_mode, shell::kModeScript);
}

TEST(EndRollTest, ScrollingListEndsOnAClickOnlyAfterTheGameWasCompleted) {
  // 40 lines scroll 24 * 40 - 240 = 720 pixels, one every 30 ms.
  std::string list;
  for (int i = 0; i < 40; ++i) list += "Name " + std::to_string(i) + "\n";
  // The closing brace ends the list, which keeps the last line out of the 40 that scroll.
  list += "}\nnot shown";
  for (const bool completed : {false, true}) {
    // The click comes 1000 ms after the start. With the completed flag the list ends before 1200
    // ms; without it the full 720 * 30 = 21600 ms must pass.
    Credits roll("*sroll", {"SROLL", list}, completed, 1000);
    if (completed) {
      EXPECT_LT(roll.took_ms, 1200u);
    } else {
      EXPECT_GE(roll.took_ms, 720u * 30u);
    }
    ASSERT_FALSE(roll.modes_seen.empty());
    EXPECT_EQ(roll.modes_seen.front(), shell::kModeScrollRoll);
    EXPECT_EQ(roll.form->flags.run_mode, shell::kModeScript);
    EXPECT_FALSE(roll.form->input.panel_locked);
  }
}

TEST(EndRollTest, EndingCreditsScrollTheRightColumnOnly) {
  // 10 ms per 2-pixel step over 32 * 3 + 600 pixels: 348 steps.
  Credits roll("*gra S8g4\n*special 5", {"ENDROLL", "10\nApic,3\n*\nOne\nTwo\nThree\n*"});
  EXPECT_GE(roll.took_ms, 3480u);
  EXPECT_LT(roll.took_ms, 4500u);
  const render::Picture& shown = roll.form->screen.pb;
  // Pixels take 3 bytes, so these point at columns 100 and 700 of row 300, one in each half of the
  // screen.
  const std::uint8_t* left = shown.Row(300) + 3 * 100;
  const std::uint8_t* right = shown.Row(300) + 3 * 700;
  EXPECT_NE(left[0], 0);   // the background stays on the left
  EXPECT_EQ(right[0], 0);  // the column has scrolled past every line
}

}  // namespace
}  // namespace vrd::modes
