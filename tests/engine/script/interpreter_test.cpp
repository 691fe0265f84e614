/*
 * Checks how script lines are recognized and how they steer a running script. One test asks
 * MatchCommand for table positions; the others start an engine on a small script and read the
 * form's flags and script state. Many scripts place "*tw_set 1" after the line under test, so
 * text_window_shown tells whether execution got past that line.
 */
#include "engine/script/interpreter.h"

#include <gtest/gtest.h>

#include "engine/script/command_table.h"
#include "engine/script/script_loader.h"
#include "tests/engine/engine_fixture.h"

namespace vrd::script {
namespace {

// The first table word that begins the text wins, so order matters: "exitgame" must come before
// "exit", and "endless" counts as "end". "gra" alone fails because the blank after it belongs to
// the word. The expected numbers are table positions, so inserting a word shifts those behind it.
TEST(CommandTableTest, WordsMatchInTableOrderOverTheirFullLength) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"gra A01,5", 0},  {"GRA A01,5", 0}, {"seloop SE01", 47}, {"se SE01", 46},
      {"exitgame", 49},  {"exit", 52},     {"mapxyz", 37},      {"", -1},
      {"gra", -1},       {"end", 15},      {"endless", 15},     {"sleep 45", 28},
      {"win_close", 20}, {"yaki", 60},     {"unknown", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchCommand(c.text), c.expected) << c.text;
  EXPECT_EQ(kCommandWords.size(), 61u);
}

TEST(InterpreterTest, AlternativeBodiesSkipToTheirGroupEnd) {
  // The jump lands inside the first body, so "{B" is met while running and counts as the end of
  // that body.
  testing::EngineFixture engine({{"MAIN",
                                  "*go PICK\n"
                                  "{A\n"
                                  "!never\n"
                                  ":PICK\n"
                                  "*tw_set 1\n"
                                  "{B\n"
                                  "*tw_set 0\n"
                                  "}\n"
                                  "@backto\n"}});
  TForm1& form = engine.Start();
  engine.Run(10000);
  // "{B" skipped to "}", so tw_set 0 never ran; backto recorded the end.
  EXPECT_EQ(form.flags.text_window_shown, 1);
  EXPECT_EQ(form.values.table.S(10), form.script.script_size);
}

TEST(InterpreterTest, SkipToAMissingGroupEndEndsTheScriptAndReturnsToTheCaller) {
  testing::EngineFixture engine(
      {{"MAIN", "first\n*tw_set 1\nlast"}, {"SUB", "{A\nbody\n{B\nnever"}});
  TForm1& form = engine.Start();
  engine.RunUntil(1);  // only the first tick, which starts play
  ScriptState& state = form.script;
  ASSERT_EQ(state.script_name, "main");
  // Enter SUB as a call from after "first" would.
  state.call_stack[0] = {"main", 6};
  state.call_depth = 1;
  ASSERT_TRUE(LoadScript(form, "SUB", ScriptTarget::Running));
  // "{A" and its line end take 3 bytes; likewise the return position 6 is "first" plus its line
  // end.
  state.script_pos = 3;  // at "body"
  engine.Run(10000);
  EXPECT_EQ(state.call_depth, 0);
  EXPECT_EQ(state.script_name, "main");
  EXPECT_EQ(state.last_script_name, "main");
  EXPECT_EQ(form.flags.text_window_shown, 1);
}

TEST(InterpreterTest, SleepCountsTicksOrWaitsForAClick) {
  // The argument is divided by 30 and truncated: 45 gives 1 and 90 gives 3. A result of 0, as for
  // 29, becomes -1, which waits for a click.
  const struct {
    const char* line;
    int ticks;
  } cases[] = {{"*sleep 45", 1}, {"*sleep 29", -1}, {"*sleep 0", -1}, {"*sleep 90", 3}};
  for (const auto& c : cases) {
    testing::EngineFixture engine({{"MAIN", std::string(c.line) + "\n*tw_set 1"}});
    TForm1& form = engine.Start();
    engine.RunUntil(31);  // the first tick starts play, the second runs the sleep
    EXPECT_EQ(form.flags.sleep_ticks, c.ticks) << c.line;
    EXPECT_EQ(form.flags.text_window_shown, 0) << c.line;
  }
}

TEST(InterpreterTest, SleepUntilClickIsNeverCountedDown) {
  testing::EngineFixture engine({{"MAIN", "*sleep 0\n*tw_set 1"}});
  TForm1& form = engine.Start();
  engine.RunUntil(5000);
  // Still exactly -1 after many ticks; a countdown would have moved it.
  EXPECT_EQ(form.flags.sleep_ticks, -1);
  EXPECT_EQ(form.flags.text_window_shown, 0);
  engine.platform.ScheduleClick(engine.platform.TickCount(), 400, 300);
  engine.RunUntil(5100);
  EXPECT_EQ(form.flags.text_window_shown, 1);
}

TEST(InterpreterTest, WaitLinesEndTheStepWithTheirKind) {
  const struct {
    const char* line;
    int kind;
  } cases[] = {{"=", 2}, {"\\rest ignored", 1}, {"+", 5}, {"~", 4}};
  for (const auto& c : cases) {
    testing::EngineFixture engine({{"MAIN", std::string(c.line) + "\n*tw_set 1"}});
    TForm1& form = engine.Start();
    // Runs long enough for the next line to execute if the wait did not hold.
    engine.Run(3000);
    EXPECT_EQ(form.flags.wait_kind, c.kind) << c.line;
    EXPECT_EQ(form.flags.text_window_shown, 0) << c.line;
  }
}

TEST(InterpreterTest, AScriptLoopingWithoutWaitsDoesNotHoldTheTick) {
  testing::EngineFixture engine({{"MAIN", ":TOP\n*go TOP"}});
  TForm1& form = engine.Start();
  // If a tick ran lines until it met a wait, this call would not return and the test would hang
  // instead of failing.
  engine.RunUntil(200);
  EXPECT_GE(form.flags.timer_ticks, 2u);
}

}  // namespace
}  // namespace vrd::script
