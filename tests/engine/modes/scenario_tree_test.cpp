/*
 * Follows the choice tree from definition text to play: parsing lines into nodes, turning pointer
 * heights into rows, then opening a tree from a running script. The pointer positions in the last
 * test rest on the row geometry checked before it. That test schedules input ahead on the
 * platform's clock and then runs the engine past it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/modes/scenario_tree.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/modes/pointer.h"

namespace vrd::modes {
namespace {

TEST(ScenarioTreeTest, DefinitionGivesTreesOfNodesWithDepths) {
  // Leading spaces give the depth, so "  Leaf" has depth 2, and the number after the label is the
  // flag. The blank line adds no node, and "allend" both closes the third tree and stops the parse
  // before "Ignored".
  const std::vector<std::string> lines = {
      "Root,0,",          "",       "Branch,1,", "  Leaf,2,ROUTE:THERE",
      "Last,3,END_SCENE", "end",    "Other,0,",  "End",
      "Third,0,",         "allend", "Ignored,0,"};
  const std::vector<Tree> trees = ParseTrees(lines);
  ASSERT_EQ(trees.size(), 3u);
  ASSERT_EQ(trees[0].size(), 4u);
  EXPECT_EQ(trees[0][1].label, "Branch");
  EXPECT_EQ(trees[0][1].target, "");
  EXPECT_EQ(trees[0][2].depth, 2);
  EXPECT_EQ(trees[0][2].flag, 2);
  EXPECT_EQ(trees[0][2].target, "ROUTE:THERE");
  EXPECT_EQ(trees[0][3].target, "END_SCENE");
  EXPECT_EQ(trees[2][0].label, "Third");
}

TEST(ScenarioTreeTest, RowsAndChildOffsets) {
  using G = TreeGeometry;
  for (const auto& [y, row] : {std::pair{20, 0}, {42, 0}, {43, 0}, {60, 1}, {110, 2}}) {
    EXPECT_EQ(G::LeftRowAt(y), row) << y;
  }
  // A branch whose children would run past row 12 is shifted so they end at 600.
  for (const auto& [row, count, offset] :
       {std::tuple{1, 1, 50}, {3, 9, 150}, {5, 9, 150}, {5, 3, 250}, {0, 15, -150}}) {
    // Nine children from row 5 would reach row 14, so their offset is 600 - 9 * 50 = 150 rather
    // than 5 * 50 = 250.
    EXPECT_EQ(G::ChildOffset(row, count), offset) << row << " " << count;
  }
  for (const auto& [y, row] : {std::pair{150, 0}, {159, 0}, {160, 1}, {210, 2}}) {
    EXPECT_EQ(G::ChildRowAt(y, 100), row) << y;
  }
  EXPECT_EQ(G::ChildPicture(0, 100).x, 335);
  EXPECT_EQ(G::ChildPicture(2, 100).y, 210);
  EXPECT_EQ(G::ChildLabel(2, 100).y, 224);
}

TEST(ScenarioTreeTest, ChoosingALeafCallsItsScriptAndComesBack) {
  testing::EngineFixture engine({
      {"MAIN", "*sleep 0\n*seltree 0\n!V001=1\n*sleep 0"},
      {"ROUTE", "!V002=7\n*end"},
      {"SELTREE",
       "Root,0,\nBranch,1,\n Leaf A,2,ROUTE\n Leaf B,3,ROUTE\nHidden,4,ROUTE\nDirect,5,ROUTE\n"
       "END\nSecond,0,\nALLEND"},
  });
  TForm1& form = engine.Start();
  ASSERT_EQ(form.modes.tree.trees.size(), 2u);
  // Flags 3 and 4 stay clear, which hides "Leaf B" and "Hidden". Root has flag 0 and is shown
  // without it being set here.
  for (int flag : {1, 2, 5}) form.values.t_flags.Set(flag);
  engine.RunUntil(100);
  auto& platform = engine.platform;
  const std::uint32_t t = platform.TickCount();
  platform.ScheduleClick(t, 400, 300);  // past the sleep
  engine.RunUntil(t + 200);
  ASSERT_EQ(form.flags.choice_wait, shell::kChoiceTree);
  // Root, "Branch" and "Direct" are shown; "Hidden" is not.
  EXPECT_EQ(form.modes.tree.rows, (std::vector<int>{0, 1, 5}));
  // A click with nothing selected leaves the tree up.
  platform.ScheduleClick(t + 300, 50, 300);
  testing::SchedulePointerMove(platform, t + 400, 200,
                               75);  // the branch: its visible child is listed
  engine.RunUntil(t + 500);
  EXPECT_EQ(form.flags.choice_wait, shell::kChoiceTree);
  EXPECT_EQ(form.modes.tree.children, std::vector<int>{2});
  EXPECT_EQ(form.modes.tree.offset, 50);
  // With offset 50, height 80 falls on child row 0, "Leaf A". Its script sets V2 to 7, and "*end"
  // returns to the line after the tree, which sets V1 to 1.
  testing::ScheduleMoveAndClick(platform, t + 600, 500, 80);
  engine.RunUntil(t + 1500);
  EXPECT_EQ(form.flags.choice_wait, shell::kChoiceNone);
  EXPECT_EQ(form.values.table.V(2), 7);
  EXPECT_EQ(form.values.table.V(1), 1);
  EXPECT_EQ(form.script.call_depth, 0);
}

}  // namespace
}  // namespace vrd::modes
