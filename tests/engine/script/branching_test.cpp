/*
 * Runs small scripts through the engine and checks the variables, choice tables and pixels they
 * leave. Branches write distinct values to V variables, so a wrong turn shows up as a wrong
 * number. Where only the end state matters, Played runs the whole scenario in its constructor;
 * other tests drive the fixture themselves, calling Start first to get the form, then setting
 * state or advancing time before they read results. Choices are answered by numbers handed to Run
 * or by mouse events sent straight to the form.
 */
#include <gtest/gtest.h>

#include "engine/script/choices.h"
#include "platform/text_codec.h"
#include "tests/engine/engine_fixture.h"

namespace vrd::script {
namespace {

using Scripts = std::initializer_list<std::pair<std::string, std::string>>;

// Runs the scenario until play stands still and returns the engine.
struct Played {
  // The run is over when the constructor returns, so a test that must set state between Start and
  // Run has to use the fixture directly. Scripted choice numbers are consumed in the order given.
  explicit Played(Scripts scripts, std::vector<int> choices = {}) : engine(scripts) {
    engine.Start();
    engine.Run(60000, 0, std::move(choices));
  }
  std::int32_t V(int n) const { return engine.form->values.table.V(n); }
  TForm1& form() { return *engine.form; }
  testing::EngineFixture engine;
};

TEST(BranchingTest, IfRunsItsCommandOrJumpsAndAFalseConditionEndsTheStep) {
  Played played({{"MAIN",
                  "!V001=1\n"
                  "*if (V001=1) !V002=5\n"
                  "*if (V001=2) !V003=7\n"
                  "@IF (v001=1)  *if (V001=1) *go SKIP\n"
                  "!V004=9\n"
                  ":SKIP\n"
                  "*if (V001=1) AFTER\n"
                  "!V006=1\n"
                  ":AFTER\n"
                  "!V005=1"}});
  EXPECT_EQ(played.V(2), 5);
  EXPECT_EQ(played.V(3), 0);
  EXPECT_EQ(played.V(4), 0);  // a rewritten "if" ran the jump
  EXPECT_EQ(played.V(6), 0);  // a bare label after the condition is jumped to
  EXPECT_EQ(played.V(5), 1);

  // The pause after a false condition can only be seen by stopping the clock between ticks: V002
  // is still 0 at 31 ms and set by 61 ms, although nothing but the skipped command stands before
  // it.
  testing::EngineFixture engine({{"MAIN", "*if (V000=1) !V001=1\n!V002=1"}});
  TForm1& form = engine.Start();
  engine.RunUntil(31);  // start-up tick, then the tick with the false "if"
  EXPECT_EQ(form.values.table.V(2), 0);
  engine.RunUntil(61);
  EXPECT_EQ(form.values.table.V(2), 1);
}

// V000 is never assigned and reads 0, so (V000=0) serves as a true condition and (V000=1) as a
// false one. The first case takes the bare brace even though a true condition follows it.
TEST(BranchingTest, SwitchTakesTheFirstTrueConditionOrTheDefault) {
  const struct {
    const char* what;
    const char* script;
    int expected;
  } cases[] = {
      {"bare brace first wins", "*switch\n{\n!V001=1\n{(V000=0)\n!V001=2\n}\n", 1},
      {"first true condition", "*switch\n{(V000=1)\n!V001=1\n{(V000=0)\n!V001=2\n{\n!V001=3\n}\n",
       2},
      {"none true: after the group", "*switch\n{(V000=1)\n!V001=1\n}\n!V001=4\n", 4},
  };
  for (const auto& c : cases) {
    Played played({{"MAIN", c.script}});
    EXPECT_EQ(played.V(1), c.expected) << c.what;
  }
  // The third CH alternative is true as well, but the bare {:CH before it has already been taken,
  // so V001 must stay 5 and not become 7.
  Played named({{"MAIN",
                 "*switch CH\n{:CH(V000=1)\n!V001=1\n{:CH\n*switch\n{(V000=0)\n!V001=5\n}\n"
                 "!V002=6\n{:CH(V000=0)\n!V001=7\n}:CH\n!V003=8\n"}});
  EXPECT_EQ(named.V(1), 5);  // the default alternative, then the inner group's choice
  EXPECT_EQ(named.V(2), 6);  // the inner group's end does not end the named one
  EXPECT_EQ(named.V(3), 8);
}

// Alternatives are counted from 0: "*cjmp 1" lands on the second one and gives 11. Without a
// number the index follows S(6), 0 or 1 here. An index outside the group, 5 or 0-1, runs no
// alternative, and play still continues behind the closing brace.
TEST(BranchingTest, CjmpPicksTheNthAlternative) {
  const char* group = "{\n!V001=10\n{\n!V001=11\n}\n!V002=1\n";
  const struct {
    const char* command;
    bool names_changed;
    int v1;
  } cases[] = {
      {"*cjmp", false, 10},  {"*cjmp", true, 11},     {"*cjmp 1", false, 11},
      {"*cjmp 5", false, 0}, {"*cjmp 0-1", false, 0},
  };
  for (const auto& c : cases) {
    testing::EngineFixture engine({{"MAIN", std::string(c.command) + "\n" + group}});
    TForm1& form = engine.Start();
    form.values.table.S(6) = c.names_changed ? 1 : 0;
    engine.Run(60000);
    EXPECT_EQ(form.values.table.V(1), c.v1) << c.command << " " << c.names_changed;
    EXPECT_EQ(form.values.table.V(2), 1) << c.command;
  }
}

TEST(BranchingTest, CallsReturnAndTheStackIsBounded) {
  // V002 copies V003 on the line after the call, so it is 1 only if SUB ran to its *end before
  // MAIN went on.
  Played played({{"MAIN", "!V001=1\n*call SUB\n!V002=V003\n*call SUB:SECOND\n!V004=1"},
                 {"SUB", "!V003=V003+1\n*end\n:SECOND\n!V005=7"}});
  EXPECT_EQ(played.V(2), 1);  // returned after the call line, with SUB's work done
  EXPECT_EQ(played.V(5), 7);  // the label form ran from the label; the script's end returned
  EXPECT_EQ(played.V(4), 1);
  EXPECT_EQ(played.form().script.call_depth, 0);

  // "return " leaves a called script at once; with nothing to return to it is passed over.
  Played returned({{"MAIN", "*call SUB\n!V002=V001\n*return \n!V003=1"},
                   {"SUB", "!V001=1\n*return \n!V001=2"}});
  EXPECT_EQ(returned.V(2), 1);
  EXPECT_EQ(returned.V(1), 1);
  EXPECT_EQ(returned.V(3), 1);

  // Ten nested calls: the tenth is refused and play goes on in the ninth.
  Played deep({{"MAIN", "*call DEEP"}, {"DEEP", "!V001=V001+1\n*call DEEP\n!V002=V002+1"}});
  EXPECT_EQ(deep.V(1), 9);
  EXPECT_EQ(deep.V(2), 9);

  // A call by name slot; a slot naming no script leaves play where it was.
  Played slot(
      {{"MAIN", "*string 3,SUB\n*call $3\n!V002=1\n*call $4\n!V004=1"}, {"SUB", "!V001=1"}});
  EXPECT_EQ(slot.V(1), 1);
  EXPECT_EQ(slot.V(2), 1);
  EXPECT_EQ(slot.V(4), 1);
  EXPECT_EQ(slot.form().script.script_name, "main");
}

TEST(BranchingTest, ChainReplacesTheScriptAndEmptiesTheStack) {
  // SUB chains while one call deep. Were the stack kept, the end of NEXT would return to MAIN and
  // the script name would not be NEXT; V002 stays 0 because play enters at THERE, below that line.
  Played played({{"MAIN", "*call SUB"},
                 {"SUB", "*chain NEXT:THERE\n!V001=1"},
                 {"NEXT", "!V002=1\n:THERE\n!V003=1"}});
  EXPECT_EQ(played.V(1), 0);
  EXPECT_EQ(played.V(2), 0);
  EXPECT_EQ(played.V(3), 1);
  EXPECT_EQ(played.form().script.call_depth, 0);
  EXPECT_EQ(played.form().script.script_name, "NEXT");
}

TEST(ChoiceTest, SelectShowsOnlyTrueOptionsNumberedInOrder) {
  const std::string scenario =
      "!V009=1\n*select\n{(V009=0)Hidden\n!V001=1\n{First\n!V001=2\n{(V009=1)Second\n!V001=3\n"
      "{$2\n!V001=4\n}\n!V002=V001";
  // Answers count only the options shown: Hidden is left out, so 1 means First and sets 2. An
  // answer of 9, beyond the three shown, ends on the first option too.
  for (const auto& [choice, expected] : {std::pair{1, 2}, {2, 3}, {3, 4}, {9, 2}}) {
    testing::EngineFixture engine({{"MAIN", scenario}});
    TForm1& form = engine.Start();
    form.values.names.Set(2, "Slot two");
    engine.Run(60000, 0, {choice});
    EXPECT_EQ(form.values.table.V(2), expected) << choice;
    const ChoiceTable& table = form.script.choices;
    ASSERT_EQ(table.count, 3);
    EXPECT_EQ(table.options[0].caption, "First");
    EXPECT_EQ(table.options[2].caption, "Slot two");
    // Each option moves the top up by 21, half of a 42-pixel row, which keeps the list centred on
    // y = 190: three rows run from 127 to 253.
    EXPECT_EQ(table.box_top, 190 - 21 * 3);
  }
}

TEST(ChoiceTest, TablesNeverOverflow) {
  std::string scenario = "*select\n";
  for (int i = 0; i < 40; ++i)
    scenario += "{" + std::string(100, 'a' + i % 26) + "\n!V001=" + std::to_string(i) + "\n";
  scenario += "}\n";
  testing::EngineFixture engine({{"MAIN", scenario}});
  TForm1& form = engine.Start();
  // Option 32 assigns 31 because the loop counts from 0. An answer beyond the table would pick the
  // first option and leave 0, so this also proves that the 32nd entry was kept.
  engine.Run(60000, 0, {32});
  const ChoiceTable& table = form.script.choices;
  EXPECT_EQ(table.count, kMaxChoices);
  EXPECT_EQ(table.options[5].caption.size(), kMaxCaptionBytes);
  EXPECT_EQ(form.values.table.V(1), 31);
}

TEST(ChoiceTest, ClicksChooseTheHoveredCaptionAndRespectTheClickGuard) {
  testing::EngineFixture engine({{"MAIN", "*select\n{One\n!V001=1\n{Two\n!V001=2\n}"}});
  TForm1& form = engine.Start();
  engine.RunUntil(100);
  ASSERT_EQ(form.flags.choice_wait, 1);
  const ChoiceTable& table = form.script.choices;
  const int x = table.box_left + table.box_width / 2;
  // 20 pixels into the second 42-pixel row.
  const int second_row = table.box_top + 42 + 20;
  form.flags.click_guard = 5;
  form.PBMouseDown(platform::MouseButton::Left, {}, x, second_row);
  EXPECT_EQ(form.flags.choice_wait, 1);  // too soon after the last click
  form.flags.click_guard = 0;
  // Moving above the list clears the hover, so the next click has to find its row from its own
  // coordinates.
  form.PBMouseMove({}, x, table.box_top - 1);
  EXPECT_EQ(table.hovered, 0);
  // The flash runs inside PBMouseDown and advances the virtual clock there, so time is taken right
  // around the call.
  const std::uint32_t before = engine.platform.TickCount();
  form.PBMouseDown(platform::MouseButton::Left, {}, x, second_row);
  EXPECT_EQ(form.flags.choice_wait, 0);
  // The chosen row flashes 4 times, two 100 ms frames each.
  EXPECT_EQ(engine.platform.TickCount() - before, 800u);
  engine.RunUntil(engine.platform.TickCount() + 100);
  EXPECT_EQ(form.values.table.V(1), 2);
}

TEST(ChoiceTest, RecordedChoicesReplayAfterRec) {
  const std::string scenario =
      "*rec\n*select\n{A\n!V001=1\n{B\n!V001=2\n}\n*select\n{C\n!V002=1\n{D\n!V002=2\n}";
  testing::EngineFixture engine({{"MAIN", scenario}});
  TForm1& form = engine.Start();
  engine.Run(60000, 0, {2, 1});
  auto& s = form.values.table;
  EXPECT_EQ(s.S(151), 1);
  EXPECT_EQ(s.S(152), 2);
  EXPECT_EQ(form.script.choice_record.chosen[0], 2);
  EXPECT_EQ(form.script.choice_record.chosen[1], 1);
  // Replaying from the start answers both choices without input.
  s.S(151) = 2;
  form.script.script_pos = 0;
  form.script.need_line = 1;
  s.V(1) = s.V(2) = 0;
  shell::RunOnePass(form);
  // The answers offered here are the reverse of the recorded 2 and 1, so the expected values can
  // only come from the record. The restart also passes *rec again, which must not end the replay.
  engine.Run(60000, 0, {1, 2});
  EXPECT_EQ(s.V(1), 2);
  EXPECT_EQ(s.V(2), 1);
  EXPECT_EQ(s.S(151), 1);  // recording resumes once the record is used up
}

TEST(ChoiceTest, ClickmapTakesAreasFromTheMapScript) {
  // "town" has to match :TOWN whatever the case, and neither :HARBOUR before it nor :TOWNX after
  // it. The third alternative carries its own caption, which replaces Port from the map while the
  // map's coordinates stay in use.
  testing::EngineFixture engine(
      {{"MAIN",
        "*clickmap town\n{\n!V001=1\n{(V000=1)\n!V001=2\n{*Harbour\n!V001=3\n}\n!V002=V001"},
       {"MAP",
        ":HARBOUR\n1\nWrong,0,0,1,1\n:TOWN\n3\nStation,300,200,100,100\nSchool,400,100,500,"
        "200\nPort,600,300,700,400\n:TOWNX\n0"}});
  TForm1& form = engine.Start();
  engine.RunUntil(100);
  ASSERT_EQ(form.flags.choice_wait, 4);
  const ChoiceTable& table = form.script.choices;
  ASSERT_EQ(table.count, 3);
  EXPECT_EQ(table.options[0].caption, "Station");
  EXPECT_EQ(table.options[0].hit.x1, 100);  // coordinates are put in order
  EXPECT_EQ(table.options[0].hit.x2, 300);
  // A label 24 pixels high is centred on its area: (100 + 200 - 24) / 2 = 138.
  EXPECT_EQ(table.options[0].label.y1, (100 + 200 - 24) / 2);
  EXPECT_FALSE(table.options[1].enabled);  // its condition is false
  EXPECT_EQ(table.options[2].caption, "*Harbour");
  form.PBMouseMove({}, 450, 150);  // over the disabled area
  EXPECT_EQ(table.hovered, 0);
  form.PBMouseMove({}, 650, 350);
  EXPECT_EQ(table.hovered, 3);
  // Two numberings meet here: the hover index counts disabled areas, so Harbour is 3, while
  // scripted answers skip them, so the same area is answer 2.
  engine.Run(60000, 0, {2});  // the second area shown is the third one
  EXPECT_EQ(form.values.table.V(2), 3);
}

}  // namespace
}  // namespace vrd::script

namespace vrd::script {
namespace {

TEST(ChoiceTest, TheCaptionListIsDrawnAndTheHoveredRowLit) {
  testing::EngineFixture engine({{"MAIN", "*gra S444\n*select\n{One\n{Two\n}"}});
  TForm1& form = engine.Start();
  engine.RunUntil(200);
  ASSERT_EQ(form.flags.choice_wait, 1);
  const ChoiceTable& table = form.script.choices;
  const auto& screen = form.screen;
  // Copies one line of pixels, 20 below the top of the given row and as wide as the list, at 3
  // bytes a pixel. Options count from 1, as the hover index does.
  auto band = [&](const render::Picture& picture, int option) {
    const int top = table.box_top + kChoiceRowHeight * (option - 1) + 20;
    const auto* row = picture.Row(top) + table.box_left * 3;
    return std::vector<std::uint8_t>(row, row + table.box_width * 3);
  };
  // The buttons cover the solid background where the list stands.
  EXPECT_NE(band(screen.pb, 1), band(screen.previous_screen, 1));
  EXPECT_EQ(band(screen.pb, 2), band(screen.display_buffer, 2));
  form.PBMouseMove({}, table.box_left + table.box_width / 2, table.box_top + kChoiceRowHeight + 20);
  EXPECT_EQ(table.hovered, 2);
  // The display buffer holds the list unlit and the spare buffer holds it lit. Hovering shows the
  // lit version of row 2 alone, so row 1 must still match the unlit one.
  EXPECT_EQ(band(screen.pb, 2), band(screen.spare_buffer, 2));
  EXPECT_NE(band(screen.pb, 2), band(screen.display_buffer, 2));
  EXPECT_EQ(band(screen.pb, 1), band(screen.display_buffer, 1));
}

}  // namespace
}  // namespace vrd::script
