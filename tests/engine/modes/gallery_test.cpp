/*
 * Checks the gallery's page definitions and hit areas, then plays a picture gallery and a scene
 * gallery through the pointer. The definition text is shared: the first tests parse it directly,
 * while Viewer stores it as the VIEW script for the engine to read. A test using Viewer sets its
 * unlock flags after construction, calls Begin to open the gallery, and then sends clicks at
 * rising times. V001 tells whether the script went on after the gallery closed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/modes/gallery.h"
#include "engine/script/system_values.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/modes/pointer.h"

namespace vrd::modes {
namespace {

// In each set the first braces hold the layout shared by its pages: sizes, buttons and the
// numbered places. Each later pair of braces is one page, whose numbered lines fill those places.
// A picture entry may list several pictures; a scene entry gives a flag, a script and a title.
constexpr const char* kView =
    ":VIEW_1\n{\nTYPE:0\nPLATE:PLATE\nSET:2\nTHM_SIZE:100,80\nNEXT:700,550,800,600\n"
    "PREV:600,550,700,600\nEXIT:0,0,50,50\n1:100,100\n2:300,100\n}\n"
    "{\nGRA:PAGE1,PAGE1H,PAGE1U\n1:AEV01,aev01b\n2:AEV02\n}\n"
    "{\nGRA:PAGE2,PAGE2H,PAGE2U\n1:AEV03\n}\n"
    ":SCENES\n{\nTYPE:1\nSET:1\nTHM_SIZE:100,80\nEXIT:0,0,50,50\n1:100,100\n2:300,100\n}\n"
    "{\n1:10,SCENE,First\n2:11,SCENE,Second\n}\n";

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    // Without a newline ahead, end is npos and substr stops at the end of the text. A final
    // newline adds no empty line: "a\nb\n" gives two lines.
    lines.emplace_back(text.substr(at, end - at));
    at = end == std::string_view::npos ? text.size() : end + 1;
  }
  return lines;
}

// Each picture has its own bit, counted on from page to page. The first entry holds two pictures
// and takes bits 0 and 1, so the second starts at 2 and page two at 3. Set names match in either
// case, and picture names come out in capitals.
TEST(GalleryTest, DefinitionNumbersPicturesAcrossPages) {
  PageSet set;
  ASSERT_TRUE(ParsePageSet(Lines(kView), "view_1", set));
  EXPECT_EQ(set.kind, PageSetKind::Pictures);
  ASSERT_EQ(set.pages.size(), 2u);
  EXPECT_EQ(set.pages[1].pictures[2], "PAGE2U");
  EXPECT_EQ(set.pages[0].entries[2].first_bit, 2);
  EXPECT_EQ(set.pages[1].entries[1].first_bit, 3);
  EXPECT_EQ(PictureList(set), (std::vector<std::string>{"AEV01", "AEV01B", "AEV02", "AEV03"}));
  ASSERT_TRUE(ParsePageSet(Lines(kView), "SCENES", set));
  EXPECT_EQ(set.pages[0].entries[2].e_flag, 11);
  EXPECT_EQ(set.pages[0].entries[2].script, "SCENE");
  // The same PageSet was filled from VIEW_1, which does give PREV, so parsing must clear what an
  // earlier set left.
  EXPECT_EQ(set.prev.x1, -1);  // not given
  EXPECT_FALSE(ParsePageSet(Lines(kView), "VIEW_9", set));
}

TEST(GalleryTest, HitTestAndPercentages) {
  GalleryState g;
  ASSERT_TRUE(ParsePageSet(Lines(kView), "VIEW_1", g.set));
  // One element per page. It has to be there before the entry states of page 0 are set.
  g.states.assign(2, {});
  g.states[0][1] = kEntryUnlocked;
  g.states[0][2] = kEntryLocked;
  struct Case {
    int x, y, hit;
  } cases[] = {
      {100, 100, 1},          {199, 179, 1},
      {200, 100, 0},          {350, 150, 0},  // entry 2 is locked
      {10, 10, kHoverExit},   {650, 580, kHoverPrev},
      {799, 599, kHoverNext}, {500, 300, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GalleryHitTest(g, c.x, c.y), c.hit) << c.x << "," << c.y;
  // A music room with player buttons answers only the tracks given a place:
  // the rest would sit unseen in the top-left corner.
  g.set.kind = PageSetKind::MusicPlayer;
  // Entry 2 is still locked, yet it answers here because this kind of room does not go by the lock
  // state.
  EXPECT_EQ(GalleryHitTest(g, 350, 150), 2);
  // This point lies outside the exit button but inside a 100 x 80 area at the corner, where an
  // entry without a place would land.
  EXPECT_EQ(GalleryHitTest(g, 60, 60), 0);
  // Percentages round down, so 1 of 3 is 33, and stop at 100 when more are seen than exist.
  for (const auto& [seen, total, percent] :
       {std::tuple{0, 4, 0}, {1, 3, 33}, {2, 4, 50}, {4, 4, 100}, {5, 4, 100}}) {
    EXPECT_EQ(CompletionPercent(seen, total), percent);
  }
}

struct Viewer : testing::EngineFixture {
  explicit Viewer(const std::string& set)
      : testing::EngineFixture({{"MAIN", "*sleep 0\n*viewer " + set + "\n!V001=1\n*sleep 0"},
                                {"VIEW", kView},
                                {"SCENE", "!V003=5\n*exit"}}) {
    Start();
  }
  // Kept apart from the constructor so that a test can set flags while the script still waits. The
  // click ends the first sleep and lets the viewer command run.
  void Begin() {
    RunUntil(100);
    t = platform.TickCount();
    platform.ScheduleClick(t, 400, 300);
    RunUntil(t + 200);
  }
  // The time counts from t, which is 0 until Begin has run. The click follows the move by 50 ms,
  // and the run goes on 100 ms beyond it.
  void MoveAndClick(std::uint32_t at, int x, int y,
                    platform::MouseButton button = platform::MouseButton::Left) {
    testing::ScheduleMoveAndClick(platform, t + at, x, y, button);
    RunUntil(t + at + 150);
  }
  std::uint32_t t = 0;
};

TEST(GalleryTest, PictureGalleryOpensPartlySeenEntriesWholeAndLeaves) {
  Viewer viewer("view_1");
  TForm1& form = *viewer.form;
  ASSERT_EQ(form.modes.gallery.picture_list.size(), 4u);
  // Bit 1 is the second picture of the first entry. Opening the gallery unlocks that entry and
  // sets bit 0 as well, which makes 2 of 4 seen.
  form.values.gallery_unlocks.Set(1);
  viewer.Begin();
  ASSERT_EQ(form.flags.run_mode, shell::kModeViewer);
  const GalleryState& g = form.modes.gallery;
  EXPECT_EQ(g.states[0][1], kEntryUnlocked);
  EXPECT_EQ(g.states[0][2], kEntryLocked);
  EXPECT_TRUE(form.values.gallery_unlocks.Test(0));
  EXPECT_EQ(g.seen_pictures, 2);
  EXPECT_EQ(g.total_pictures, 4);
  EXPECT_EQ(form.values.table.S(sys::kGameState), sys::kStateSaveLoadBarred);

  viewer.MoveAndClick(300, 150, 140);
  EXPECT_TRUE(g.full_view);
  EXPECT_EQ(g.full_position, 1);
  // The same point now advances to the entry's second picture, because a full view is open.
  viewer.MoveAndClick(500, 150, 140);
  EXPECT_EQ(g.full_position, 2);
  viewer.MoveAndClick(700, 150, 140, platform::MouseButton::Right);
  EXPECT_FALSE(g.full_view);
  viewer.MoveAndClick(900, 750, 580);  // next page, then back round to the first
  EXPECT_EQ(g.page, 1);
  viewer.MoveAndClick(1100, 750, 580);
  EXPECT_EQ(g.page, 0);
  viewer.MoveAndClick(1300, 20, 20);
  EXPECT_EQ(form.flags.run_mode, shell::kModeScript);
  EXPECT_EQ(form.values.table.V(1), 1);
  EXPECT_EQ(form.values.table.S(sys::kGameState), sys::kStateSaveBarred);
}

TEST(GalleryTest, SceneGalleryReplaysAndComesBackToThePage) {
  Viewer viewer("scenes");
  TForm1& form = *viewer.form;
  // Flag 10 belongs to the first scene. Flag 11 stays clear, so the second is locked.
  form.values.e_flags.Set(10);
  viewer.Begin();
  ASSERT_EQ(form.flags.run_mode, shell::kModeViewer);
  EXPECT_EQ(form.modes.gallery.states[0][2], kEntryLocked);
  viewer.MoveAndClick(300, 150, 140);
  // The replay needs time to run SCENE to its exit and return to the page, after which no replay
  // state may remain.
  viewer.RunUntil(viewer.t + 1000);
  EXPECT_EQ(form.values.table.V(3), 5);
  EXPECT_EQ(form.flags.run_mode, shell::kModeViewer);
  EXPECT_EQ(form.script.replay_origin, kReplayNone);
  EXPECT_FALSE(form.modes.replay_menu.end_replay);
  viewer.MoveAndClick(1200, 20, 20);
  EXPECT_EQ(form.values.table.V(1), 1);
}

}  // namespace
}  // namespace vrd::modes
