// The pop-up menus, the button panel, the confirmation band and the notice
// banner, driven through the window's events on the headless platform.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/ui.h"
#include "platform/text_codec.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/render/golden.h"

namespace vrd::ui {
namespace {

using platform::MouseButton;

// Waiting at a line wait over a grey background (level 128), the window shown.
struct Playing : testing::EngineFixture {
  Playing()
      : testing::EngineFixture({{"MAIN", "*gra S888\n*win_open\nText.\n=\n!V001=1"},
                                {"STITLE", "!V002=7\n*sleep 0"}}) {
    Start();
    RunUntil(2000);
  }
  TForm1& f() { return *form; }
  std::int32_t& S(int n) { return form->values.table.S(n); }
  // Pixels are stored blue, green, red, so the byte at 3 * x is the blue one.
  std::uint8_t Blue(const render::Picture& picture, int x, int y) { return picture.Row(y)[3 * x]; }
};

// Separators are left out whatever their enabled flag says, and the order of the menu is kept, so
// comparing the result also checks the order.
std::vector<int> EnabledIds(const std::vector<platform::MenuItem>& items) {
  std::vector<int> ids;
  for (const auto& item : items) {
    if (item.id != platform::kMenuSeparator && item.enabled) ids.push_back(item.id);
  }
  return ids;
}

std::vector<int> EnabledButtons(const std::vector<platform::StripButton>& buttons) {
  std::vector<int> ids;
  for (const auto& button : buttons) {
    if (button.enabled) ids.push_back(button.id);
  }
  return ids;
}

TEST(SystemMenuTest, GameStateEnablesMenuEntriesAndPanelButtons) {
  using namespace shell;
  const std::vector<int> always = {kMenuAutoPlay, kMenuSkip, kMenuBacklog, kMenuWindowOff,
                                   kMenuReplayVoice};
  const std::vector<int> tail = {kMenuToggleButtons, kMenuSettings, kMenuScenePreference,
                                 kMenuTitle, kMenuQuit};
  // Only the load and save entries in the middle depend on the state. An empty middle gives the
  // ten fixed entries, five on either side.
  const auto entries = [&](std::vector<int> middle) {
    std::vector<int> ids = always;
    ids.insert(ids.end(), middle.begin(), middle.end());
    ids.insert(ids.end(), tail.begin(), tail.end());
    return ids;
  };
  const struct {
    int game_state;
    int save_allowed;
    bool locked;
    std::vector<int> menu;
    std::vector<int> panel;  // in the panel's order: quit, load, save, settings, jealousy
  } cases[] = {
      {0,
       1,
       false,
       entries({kMenuQuickLoad, kMenuQuickSave, kMenuLoad, kMenuSave}),
       {kButtonQuit, kButtonLoad, kButtonSave, kButtonSettings, kButtonJealousy}},
      {0,
       0,
       false,
       entries({kMenuQuickLoad, kMenuQuickSave, kMenuLoad, kMenuSave}),
       {kButtonQuit, kButtonLoad, kButtonSettings, kButtonJealousy}},
      {1,
       1,
       false,
       entries({kMenuQuickLoad, kMenuLoad}),
       {kButtonQuit, kButtonLoad, kButtonSettings}},
      {2, 1, false, entries({}), {kButtonQuit, kButtonSettings}},
      {3, 1, false, entries({}), {kButtonQuit, kButtonSettings}},
      {0, 1, true, entries({kMenuQuickLoad, kMenuQuickSave, kMenuLoad, kMenuSave}), {}},
  };
  // One game goes through all cases, so each case sets both S values and the lock again; none may
  // rely on what the one before left.
  Playing game;
  for (const auto& c : cases) {
    game.S(sys::kGameState) = c.game_state;
    game.S(sys::kSaveAllowed) = c.save_allowed;
    // Writing an S value runs no engine code, so the panel call follows both writes and the
    // buttons are read after it. The lock empties the panel but leaves the menu as it was. In the
    // same way, S028 = 0 takes save off the panel only.
    LockPanel(game.f(), c.locked);
    const std::string label = "S000=" + std::to_string(c.game_state) +
                              " S028=" + std::to_string(c.save_allowed) +
                              (c.locked ? " locked" : "");
    EXPECT_EQ(EnabledIds(SystemMenuItems(game.f())), c.menu) << label;
    EXPECT_EQ(EnabledButtons(game.platform.StripButtons()), c.panel) << label;
  }
}

// Each case answers the menu with one entry and checks one visible effect of it. The line wait
// must survive in every case, because the right click belongs to the menu and not to the page.
TEST(SystemMenuTest, EntriesChosenFromTheMenuDoWhatTheySay) {
  const struct {
    int entry;
    const char* what;
    std::function<bool(Playing&)> done;
  } cases[] = {
      {kMenuAutoPlay, "auto play starts at 4 when no speed was chosen",
       [](Playing& g) { return g.S(sys::kAutoSpeed) == 4; }},
      {kMenuSkip, "skipping starts",
       [](Playing& g) { return g.f().flags.skip_state == 1 && g.S(sys::kSkipButton) == 1; }},
      {kMenuToggleButtons, "the quick buttons hide",
       [](Playing& g) { return g.S(sys::kQuickButtonsHidden) == 1; }},
      {kMenuWindowOff, "the window-off view",
       [](Playing& g) { return g.f().flags.run_mode == shell::kModeTextHidden; }},
      {kMenuTitle, "the title question",
       [](Playing& g) { return g.f().flags.confirm_pending == shell::kConfirmReturnToTitle; }},
      {kMenuQuit, "the window closes after the quit question",
       [](Playing& g) { return g.f().Closed(); }},
  };
  for (const auto& c : cases) {
    Playing game;
    // With no remembered speed, auto play chosen from the menu starts at 4; the quick button in
    // the same state starts at 3.
    game.S(sys::kRememberedAutoSpeed) = 0;
    // The answer is queued before the click because the menu opens and is answered inside
    // PBMouseDown.
    game.platform.QueueMenuAnswer(c.entry);
    game.f().PBMouseMove({}, 100, 200);
    game.f().PBMouseDown(MouseButton::Right, {}, 100, 200);
    ASSERT_EQ(game.platform.Menus().size(), 1u) << c.what;
    // The menu opens 16 pixels to the right of the pointer and level with it: 100 becomes 116 and
    // 200 stays.
    EXPECT_EQ(game.platform.Menus()[0].x, 116) << c.what;  // right of the pointer
    EXPECT_EQ(game.platform.Menus()[0].y, 200) << c.what;
    EXPECT_TRUE(c.done(game)) << c.what;
    EXPECT_FALSE(game.f().input.system_menu_open) << c.what;
    EXPECT_EQ(game.f().flags.wait_kind, shell::kWaitLine) << c.what;  // no click passed
  }
}

TEST(SystemMenuTest, ASecondRightClickOrXClosesTheMenuAndThePanelMenuStopsSkipping) {
  Playing game;
  game.f().input.system_menu_open = true;  // as while the menu is up
  game.f().PBMouseDown(MouseButton::Right, {}, 100, 200);
  EXPECT_FALSE(game.f().input.system_menu_open);
  game.f().input.system_menu_open = true;
  game.f().FormKeyPress('x');
  EXPECT_FALSE(game.f().input.system_menu_open);
  // Both inputs were spent on closing, so no new menu was opened in place of the old one.
  EXPECT_TRUE(game.platform.Menus().empty());

  game.f().flags.skip_state = shell::kSkipOn;
  // The panel's quit button brings up its own short menu, and skipping has to be off by then so
  // the game does not run on behind it.
  game.f().StripButtonClick(shell::kButtonQuit);
  EXPECT_EQ(game.f().flags.skip_state, shell::kSkipOff);
  ASSERT_EQ(game.platform.Menus().size(), 1u);
  EXPECT_EQ(EnabledIds(game.platform.Menus()[0].items),
            (std::vector<int>{kPanelTitle, kPanelQuit}));
  game.f().ui.recollection_entries_shown = true;
  EXPECT_EQ(PanelMenuItems(game.f()).size(), 4u);
}

// The band covers rows 150 to 237 and darkens toward its middle. The factor starts at 255/256 on
// the outer row and falls by 12 a row until it rests at 63/256: row 152 is 255 - 2 * 12 = 231,
// which turns level 128 into 115. The lower edge mirrors the upper one, and rows 149 and 238 are
// untouched.
TEST(ConfirmationTest, TheBandDarkensItsRowsAndAsksWithNoHighlighted) {
  Playing game;
  // Full copies of both pictures, taken before the question, because closing it must bring back
  // every pixel in each of them.
  const render::Picture before = game.f().screen.display_buffer;
  const render::Picture before_pb = game.f().screen.pb;
  ASSERT_EQ(game.Blue(before, 10, 150), 128);
  AskConfirmation(game.f(), shell::kConfirmReturnToTitle);
  EXPECT_EQ(game.f().flags.confirm_pending, shell::kConfirmReturnToTitle);
  // The panel is locked while the question is up, so the answer has to come from the band; the
  // last check of this test sees it usable again.
  EXPECT_TRUE(EnabledButtons(game.platform.StripButtons()).empty());
  const struct {
    int y;
    int level;
  } rows[] = {{149, 128},
              {150, 128 * 255 / 256},
              {152, 128 * 231 / 256},
              {165, 128 * 75 / 256},
              {166, 128 * 63 / 256},
              {221, 128 * 63 / 256},
              {222, 128 * 75 / 256},
              {237, 128 * 255 / 256},
              {238, 128}};
  for (const auto& row : rows) {
    EXPECT_EQ(game.Blue(game.f().screen.pb, 10, row.y), row.level) << "row " << row.y;
    EXPECT_EQ(game.Blue(game.f().screen.display_buffer, 10, row.y), row.level) << row.y;
  }
  render::Picture band;
  band.Resize(800, 88);
  // Copies all 88 rows in one run of 800 * 3 * 88 bytes, which works as long as the rows lie one
  // after another without padding.
  std::copy_n(game.f().screen.pb.Row(150), band.pixels.size(), band.pixels.begin());
  testing::ExpectGoldenFrame("confirmation_band", band);

  // Hovering "はい" and leaving it again; a click with "いいえ" lit only closes.
  game.f().PBMouseMove({}, 320, 200);
  EXPECT_TRUE(game.f().ui.yes_highlighted);
  game.f().PBMouseMove({}, 500, 200);
  EXPECT_FALSE(game.f().ui.yes_highlighted);
  game.f().PBMouseDown(MouseButton::Left, {}, 500, 200);
  EXPECT_EQ(game.f().flags.confirm_pending, shell::kConfirmNone);
  EXPECT_EQ(game.f().screen.display_buffer.pixels, before.pixels);
  // Closing restores the picture the engine draws on as well as the one displayed; a band left in
  // either would return at a later redraw.
  EXPECT_EQ(game.f().screen.pb.pixels, before_pb.pixels);
  EXPECT_EQ(game.f().flags.wait_kind, shell::kWaitLine);
  EXPECT_EQ(game.f().script.script_name, "main");
  EXPECT_FALSE(EnabledButtons(game.platform.StripButtons()).empty());
}

// A right click refuses even with the pointer on the yes answer, so the button decides before the
// highlight does. Refusing leaves V002 at 0, the text window open and the line wait in place.
TEST(ConfirmationTest, YesToTheTitleQuestionGoesBackToTheTitleScript) {
  const struct {
    MouseButton button;
    bool to_title;
  } cases[] = {{MouseButton::Left, true}, {MouseButton::Right, false}};
  for (const auto& c : cases) {
    Playing game;
    game.f().flags.skip_state = shell::kSkipOff;
    AskConfirmation(game.f(), shell::kConfirmReturnToTitle);
    game.f().PBMouseMove({}, 320, 200);
    game.f().PBMouseDown(c.button, {}, 320, 200);
    game.RunUntil(4000);
    EXPECT_EQ(game.f().values.table.V(2), c.to_title ? 7 : 0);
    EXPECT_EQ(game.f().flags.text_window_shown, c.to_title ? 0 : 1);
    EXPECT_EQ(game.f().flags.wait_kind, c.to_title ? shell::kWaitNone : shell::kWaitLine);
  }
}

// ShowNotice returns only when the banner has gone, so what happens meanwhile can be seen only
// from the frame observer. The observer must be set before the call, and the variables it captures
// by reference outlive it.
TEST(NoticeTest, TheBannerFadesInHoldsAndFadesOutOnTheClock) {
  Playing game;
  const render::Picture before = game.f().screen.pb;
  int tinted_frames = 0;
  bool locked_meanwhile = false;
  game.platform.SetFrameObserver([&](const platform::FrameView& frame, std::uint32_t) {
    // Looks at column 10 of row 240, which lies inside the banner. The tint lowers red and leaves
    // blue at 128, so testing both tells the banner from a plain darkening. The limit of 60 lets
    // in only frames close to the full tint of 48.
    const std::uint8_t* pixel = frame.pixels + frame.stride * 240 + 3 * 10;
    if (pixel[2] < 60 && pixel[0] == 128) ++tinted_frames;  // red 128 -> 48 under the tint
    // Once seen, the lock is remembered, since the panel is usable again by the time the call
    // returns.
    locked_meanwhile = locked_meanwhile || EnabledButtons(game.platform.StripButtons()).empty();
  });
  const std::uint32_t start = game.platform.TickCount();
  ShowNotice(game.f(), platform::Utf8ToCp932Lossy("セーブしました"), 500);
  const std::uint32_t took = game.platform.TickCount() - start;
  // 16 frames of 20 ms in, the hold, 16 frames out.
  EXPECT_GE(took, 16 * 20 + 500 + 16 * 20 - 20);
  EXPECT_LE(took, 16 * 20 + 500 + 16 * 20 + 20);
  EXPECT_GE(tinted_frames, 2);
  EXPECT_TRUE(locked_meanwhile);
  EXPECT_EQ(game.f().screen.pb.pixels, before.pixels);
  EXPECT_FALSE(EnabledButtons(game.platform.StripButtons()).empty());
}

}  // namespace
}  // namespace vrd::ui
