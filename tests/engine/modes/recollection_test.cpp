/*
 * Checks the list of replayable scenes, its playlists and the screen's hit areas, then works the
 * whole screen by pointer. A scene's index in the parsed list ties the parts together: it is the
 * unlock bit, the value in a laid-out cell and the number stored in a playlist. The last test
 * follows that path, from a scene called by the script, through selection and playlist, to its
 * replay and back. It ends by renaming a slot and leaving the screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/modes/recollection.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/modes/pointer.h"

namespace vrd::modes {
namespace {

using G = RecollectionGeometry;

// Lines starting with ":" open a tab and those with "*" a group; the rest give a title and a
// script. The blank line is dropped, so "Scene B" has index 3, "*Group two" 4 and "Scene D" 5.
const std::vector<std::string> kFlashback = {
    ":HINA1",          "*Group one", "Scene A,SCENEA,", "",     "Scene B,sceneb,x", "*Group two",
    "Scene D,SCENED,", ":KAEDE1",    "Scene C,SCENEC,", ":END", "After,AFTER,"};

TEST(RecollectionTest, ScenesUnlockWithTheirGroupAndKeepTheirCells) {
  const RecollectionList list = ParseRecollectionList(kFlashback);
  ASSERT_EQ(list.shown.size(), 9u);  // ":END" appended, nothing after it
  EXPECT_EQ(list.shown[1], "*GROUP ONE");
  EXPECT_EQ(list.shown[3], "SCENE B");
  EXPECT_EQ(list.scripts[3], "SCENEB");
  UnlockSet unlocks;
  // Registering a scene also unlocks the group line above it, here index 1. The script name is
  // looked up in the parsed list, and an unknown name is passed over.
  RegisterScene(list, "SCENEB", unlocks);
  RegisterScene(list, "UNKNOWN", unlocks);
  EXPECT_TRUE(unlocks.Test(3));
  EXPECT_TRUE(unlocks.Test(1));
  EXPECT_FALSE(unlocks.Test(2));
  EXPECT_FALSE(unlocks.Test(4));
  // The group line takes row 0; locked "Scene A" leaves cell 3 empty.
  TabCells cells = LayOutTab(list, 0, unlocks);
  // A row has three cells, so the scenes below the group line start at cell 3. The value 0 can
  // mean an empty cell because index 0 is a tab line.
  EXPECT_EQ(cells.scenes[3], 0);
  EXPECT_EQ(cells.scenes[4], 3);
  ASSERT_EQ(cells.drawn.size(), 2u);
  EXPECT_EQ(cells.drawn[0].text, "GROUP ONE");
  // A later unlocked group starts a new row.
  RegisterScene(list, "SCENED", unlocks);
  cells = LayOutTab(list, 0, unlocks);
  // "Group two" starts at cell 6, the row after "Scene B", and its scene follows one row lower at
  // cell 9.
  EXPECT_EQ(cells.scenes[9], 5);
  EXPECT_EQ(cells.drawn[2].cell, 6);
  EXPECT_TRUE(LayOutTab(list, 1, unlocks).drawn.empty());
}

TEST(RecollectionTest, PlaylistsFillWithoutGapsAndRemoveFromTheMiddle) {
  Playlist list{};
  for (int i = 1; i <= kPlaylistPlaces; ++i) EXPECT_TRUE(AddToPlaylist(list, i));
  EXPECT_FALSE(AddToPlaylist(list, 99));
  EXPECT_EQ(PlaylistLength(list), kPlaylistPlaces);
  // Places count from 1. The result is a place that is still filled: removing the last of 30 gives
  // 29, while removing the first gives 1, because the later scenes move up.
  EXPECT_EQ(RemoveFromPlaylist(list, 30), 29);
  EXPECT_EQ(PlaylistLength(list), 29);
  EXPECT_EQ(RemoveFromPlaylist(list, 1), 1);
  EXPECT_EQ(list[0], 2);
  EXPECT_EQ(PlaylistLength(list), 28);
}

// Each point is put to the five lookups, since areas can overlap: (474, 499) is both cell 89 and
// slot 5. A miss is -1, except for buttons, where it is 0.
TEST(RecollectionTest, HitAreas) {
  struct Case {
    int x, y, tab, cell, entry, button, slot;
  } cases[] = {
      {62, 33, 0, -1, -1, 0, -1},      {120, 125, -1, -1, -1, 0, -1},
      {438, 100, -1, -1, -1, 0, -1},   {382, 60, 5, -1, -1, 0, -1},
      {25, 140, -1, 0, -1, 0, -1},     {474, 499, -1, 89, -1, 0, 5},
      {180, 155, -1, 4, -1, 0, -1},    {477, 68, -1, -1, 0, 0, -1},
      {700, 457, -1, -1, 29, 0, -1},   {640, 100, -1, -1, 16, 0, -1},
      {700, 10, -1, -1, -1, 301, -1},  {550, 560, -1, -1, -1, 303, -1},
      {500, 560, -1, -1, -1, 307, -1}, {470, 467, -1, 83, -1, 0, 0},
      {799, 530, -1, -1, -1, 0, 9},    {535, 500, -1, -1, -1, 0, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(G::TabAt(c.x, c.y), c.tab) << c.x << "," << c.y;
    EXPECT_EQ(G::CellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
    EXPECT_EQ(G::EntryAt(c.x, c.y), c.entry) << c.x << "," << c.y;
    EXPECT_EQ(G::ButtonAt(c.x, c.y), c.button) << c.x << "," << c.y;
    EXPECT_EQ(G::SlotAt(c.x, c.y), c.slot) << c.x << "," << c.y;
  }
}

TEST(RecollectionTest, ReplayAPlaylistNameASlotAndLeave) {
  std::string flashback;
  for (const std::string& line : kFlashback) flashback += line + "\n";
  // The opening call to SCENEB unlocks "Scene B" before the screen opens. The replay runs K_SCENEB
  // instead, which counts its runs in V005.
  testing::EngineFixture engine({
      {"MAIN", "*call sceneb\n*sleep 0\n*kaisou\n!V001=1\n*sleep 0"},
      {"SCENEB", "!V004=1\n*end"},
      {"K_SCENEB", "!V005=V005+1\n*exit"},
      {"SYS_FLASHBAK", flashback},
  });
  TForm1& form = engine.Start();
  auto& platform = engine.platform;
  engine.RunUntil(100);
  const std::uint32_t t = platform.TickCount();
  // Times count from t and must rise from call to call, because each one runs the clock on to 100
  // ms after its click.
  auto move_and_click = [&](std::uint32_t at, int x, int y) {
    testing::ScheduleMoveAndClick(platform, t + at, x, y);
    engine.RunUntil(t + at + 150);
  };
  platform.ScheduleClick(t, 400, 300);  // past the sleep
  engine.RunUntil(t + 200);
  ASSERT_EQ(form.flags.run_mode, shell::kModeRecollection);
  EXPECT_TRUE(form.values.recollection_unlocks.Test(3));
  const RecollectionState& r = form.modes.recollection;
  move_and_click(300, 180, 155);  // select "Scene B"
  EXPECT_EQ(r.selected_cell, 4);
  move_and_click(500, 300, 530);  // add it twice
  move_and_click(700, 300, 530);
  EXPECT_EQ(PlaylistLength(r.slots.playlists[0]), 2);
  EXPECT_EQ(r.slots.names[0], "Record Slot 1");
  // A playlist read from disk may name a scene this list lacks: it ends the play.
  form.modes.recollection.slots.playlists[0][2] = 1999;
  move_and_click(900, 740, 560);  // play the slot: both scenes, then the screen again
  engine.RunUntil(t + 2000);
  EXPECT_EQ(form.values.table.V(5), 2);
  EXPECT_EQ(form.flags.run_mode, shell::kModeRecollection);
  EXPECT_EQ(form.script.replay_origin, kReplayNone);
  EXPECT_FALSE(form.modes.replay_menu.end_replay);
  using Kind = platform::DialogAction::Kind;
  platform::DialogAction text;
  text.kind = Kind::SetText;
  text.label = "##Edit1";
  text.text = "Favourites";
  platform.QueueDialogAction(text);
  platform::DialogAction ok;
  ok.label = "OK";
  // Both dialog actions are queued before the click that opens the naming dialog, so the answers
  // are ready when it appears.
  platform.QueueDialogAction(ok);
  move_and_click(2200, 500, 560);
  EXPECT_EQ(r.slots.names[0], "Favourites");
  move_and_click(2500, 700, 10);
  engine.RunUntil(t + 2800);
  EXPECT_EQ(form.flags.run_mode, shell::kModeScript);
  EXPECT_EQ(form.values.table.V(1), 1);
}

}  // namespace
}  // namespace vrd::modes
