// The quick buttons of the message window, and message skip and auto play
// started and stopped from them.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/render/golden.h"

namespace vrd::ui {
namespace {

using platform::MouseButton;

// By default the script leaves the game at a click wait about two seconds in, with a picture, an
// open message window and one more command behind the wait. A test can therefore see whether a
// click was taken by a button or passed on to the page. Another script can be given, and it runs
// for the same time.
struct Playing : testing::EngineFixture {
  explicit Playing(const char* script = "*gra S888\n*win_open\nText.\n=\n!V001=1")
      : testing::EngineFixture({{"MAIN", script}}) {
    Start();
    RunUntil(2000);
  }
  TForm1& f() { return *form; }
  // Returns a reference, so tests put the game into a state by assigning to the script's own S
  // values as well as reading them.
  std::int32_t& S(int n) { return form->values.table.S(n); }
};

// The middle of each button on the screen, by its number.
struct Place {
  int x, y;
};
// The centres lie 25 rows apart, from 448 down to 548, in the panel that PanelOnScreen copies
// (columns 750 to 797, rows 440 to 564). They have to move together with that rectangle.
constexpr Place kBacklog{770, 448};
constexpr Place kSkip{770, 473};
constexpr Place kAuto{770, 498};
constexpr Place kQuickSave{770, 523};
constexpr Place kQuickLoad{770, 548};

render::Picture PanelOnScreen(const TForm1& form) {
  render::Picture panel;
  panel.Resize(48, 125);
  for (int y = 0; y < 125; ++y) {
    // Rows hold three bytes a pixel, so column 750 begins at byte 2250 and one panel row is 144
    // bytes.
    std::copy_n(form.screen.pb.Row(440 + y) + 3 * 750, 48 * 3, panel.Row(y));
  }
  return panel;
}

// Hovering is decided from the state at the moment of the move, so each case sets its state first
// and moves the pointer last. The bars differ by button: game state 1 refuses quick save but still
// allows quick load, state 2 refuses quick load, and a replayed scene refuses the one tried in
// each of its two rows.
TEST(QuickButtonsTest, HoverLightsOnlyButtonsThatMayBePressed) {
  const struct {
    const char* what;
    Place place;
    int game_state;
    bool unread;
    int replay_origin;
    int hovered;  // 0: the pointer takes nothing there
  } cases[] = {
      {"backlog", kBacklog, 0, false, 0, 6},
      {"skip", kSkip, 0, false, 0, 1},
      {"skip over unread text", kSkip, 0, true, 0, 0},
      {"auto", kAuto, 0, false, 0, 2},
      {"quick save", kQuickSave, 0, false, 0, 4},
      {"quick save, saving barred", kQuickSave, 1, false, 0, 0},
      {"quick load, saving barred", kQuickLoad, 1, false, 0, 5},
      {"quick load, loading barred", kQuickLoad, 2, false, 0, 0},
      {"quick save in a replayed scene", kQuickSave, 0, false, 1, 0},
      {"quick load in a replayed scene", kQuickLoad, 0, false, 2, 0},
      {"between the buttons", {770, 461}, 0, false, 0, 0},
  };
  for (const auto& c : cases) {
    // A fresh game for each case keeps a button lit by one case from showing up in the next.
    Playing game;
    game.S(sys::kGameState) = c.game_state;
    game.f().text.current_text_read = !c.unread;
    game.f().script.replay_origin = c.replay_origin;
    game.f().PBMouseMove({}, c.place.x, c.place.y);
    EXPECT_EQ(game.f().ui.hovered_button, c.hovered) << c.what;
    if (c.hovered != 0) {
      // Button numbers start at 1 while their S values start at kFirstQuickButton, hence the minus
      // one: the backlog, number 6, is found five places after the first.
      EXPECT_EQ(game.S(sys::kFirstQuickButton + c.hovered - 1), 1) << c.what;
    }
  }
}

TEST(QuickButtonsTest, DrawingFollowsTheStates) {
  Playing game;
  RedrawQuickButtons(game.f());
  const render::Picture plain = PanelOnScreen(game.f());
  game.f().PBMouseMove({}, kAuto.x, kAuto.y);
  const render::Picture lit = PanelOnScreen(game.f());
  // Shows that the hover changed the picture at all, which a golden frame of an unlit panel could
  // not reveal.
  EXPECT_NE(lit.pixels, plain.pixels);
  testing::ExpectGoldenFrame("quick_buttons_auto_lit", lit);
  // Barred saving and unread text change the drawn states; S053 hides them all.
  game.S(sys::kGameState) = sys::kStateSaveLoadBarred;
  game.f().text.current_text_read = false;
  RedrawQuickButtons(game.f());
  // Only the low three bits are compared, and all of them must be set. Other bits in the same
  // value do not matter here.
  EXPECT_EQ(game.S(sys::kQuickSaveButton) & 7, 7);
  EXPECT_EQ(game.S(sys::kQuickLoadButton) & 7, 7);
  EXPECT_NE(game.S(sys::kSkipButton) & sys::kButtonHidden, 0);
  game.S(sys::kQuickButtonsHidden) = 1;
  RedrawQuickButtons(game.f());
  const render::Picture hidden = PanelOnScreen(game.f());
  // Hidden buttons must leave exactly the saved background, so a single leftover button pixel
  // fails this.
  EXPECT_EQ(hidden.pixels, game.f().text.quick_button_backing.pixels);
  // Text read again: the skip button comes back.
  game.f().text.current_text_read = true;
  RedrawQuickButtons(game.f());
  EXPECT_EQ(game.S(sys::kSkipButton) & sys::kButtonHidden, 0);
}

// A click acts on the button the pointer is over, so a move to the same place comes before each
// press. The click also drops the hover, whichever button was used. With no remembered speed the
// auto button starts at 3, and skip mode 2 turns the skip button's state from 1 into 3.
TEST(QuickButtonsTest, ClicksOnButtonsActAndDoNotPassTheWait) {
  const struct {
    const char* what;
    Place place;
    int skip_mode;
    int skip_state;
    int auto_speed;
    int confirm;
  } cases[] = {
      {"skip", kSkip, 0, 1, 0, 0},
      {"skip, fast mode", kSkip, 2, 3, 0, 0},
      {"auto, never used", kAuto, 0, 0, 3, 0},
      {"quick load asks first", kQuickLoad, 0, 0, 0, shell::kConfirmQuickLoad},
  };
  for (const auto& c : cases) {
    Playing game;
    game.S(sys::kGameState) = sys::kStateInPlay;
    game.S(sys::kRememberedAutoSpeed) = 0;
    game.f().config.skip_mode = c.skip_mode;
    game.f().PBMouseMove({}, c.place.x, c.place.y);
    game.f().PBMouseDown(MouseButton::Left, {}, c.place.x, c.place.y);
    EXPECT_EQ(game.f().flags.skip_state, c.skip_state) << c.what;
    EXPECT_EQ(game.S(sys::kAutoSpeed), c.auto_speed) << c.what;
    EXPECT_EQ(game.f().flags.confirm_pending, c.confirm) << c.what;
    EXPECT_EQ(game.f().ui.hovered_button, 0) << c.what;
    // The wait is checked only where skipping stayed off, since a running skip may go past the
    // wait by itself.
    if (c.skip_state == 0) {
      EXPECT_EQ(game.f().flags.wait_kind, shell::kWaitLine) << c.what;
    }
  }
  {
    Playing game;  // a disabled button takes no click: the wait passes
    game.S(sys::kGameState) = sys::kStateSaveBarred;
    game.f().PBMouseMove({}, kQuickSave.x, kQuickSave.y);
    game.f().PBMouseDown(MouseButton::Left, {}, kQuickSave.x, kQuickSave.y);
    // The press fell through to the page and ended the line wait, unlike the presses on usable
    // buttons above.
    EXPECT_EQ(game.f().flags.wait_kind, shell::kWaitNone);
  }
}

TEST(SkipTest, EndingAFastSkipLoadsThePicturesItOnlyNamed) {
  Playing game("*win_open\nText.\n=\n*gra S888\nMore.\n=");
  // The mode is read when skipping starts, so it has to be set before the click on the skip
  // button.
  game.f().config.skip_mode = 2;
  game.f().PBMouseMove({}, kSkip.x, kSkip.y);
  game.f().PBMouseDown(MouseButton::Left, {}, kSkip.x, kSkip.y);
  ASSERT_EQ(game.f().flags.skip_state, shell::kSkipFast);
  game.RunUntil(4000);
  ASSERT_EQ(game.f().screen.current_picture_names[0], "S888");
  // Byte 30 is the first colour byte of the pixel in column 10. It is still 0 although the
  // picture's name is already recorded, so the name and the pixels are out of step while a fast
  // skip runs.
  EXPECT_EQ(game.f().screen.pb.Row(100)[30], 0);  // named, not yet shown
  // A click ends skipping; the screen catches up with the picture.
  game.f().PBMouseDown(MouseButton::Left, {}, 400, 300);
  EXPECT_EQ(game.f().flags.skip_state, shell::kSkipOff);
  EXPECT_EQ(game.S(sys::kSkipButton), 0);
  // The grey level of S888 has arrived, so ending the skip loaded the picture without another
  // script command.
  EXPECT_EQ(game.f().screen.pb.Row(100)[30], 128);
}

// The steps build on each other: Ctrl trades auto play for skipping, the choice ends the skip, and
// Space then starts auto play while the choice is still open. The last part shows that an unforced
// stop obeys break_on_select.
TEST(SkipTest, CtrlSpaceAndStoppingAtChoices) {
  Playing game("*win_open\nText.\n=\n*select\n{One\n{Two\n}");
  game.S(sys::kAutoSpeed) = 5;
  game.f().FormKeyDown(platform::Key::Ctrl, {});  // skipping ends auto play
  EXPECT_EQ(game.f().flags.skip_state, shell::kSkipOn);
  EXPECT_EQ(game.S(sys::kAutoSpeed), 0);
  game.RunUntil(4000);
  // The choice stops skipping ("BreakonSelect" is on by default).
  EXPECT_EQ(game.f().flags.choice_wait, shell::kChoiceCaptionList);
  EXPECT_EQ(game.f().flags.skip_state, shell::kSkipOff);
  EXPECT_EQ(game.S(sys::kSkipButton), 0);
  game.f().FormKeyPress(' ');
  EXPECT_EQ(game.S(sys::kAutoSpeed), 5);  // the remembered speed
  StopSkipAndAuto(game.f(), /*forced=*/false);
  EXPECT_EQ(game.S(sys::kAutoSpeed), 0);
  game.f().config.break_on_select = 0;
  game.f().FormKeyPress(' ');
  StopSkipAndAuto(game.f(), /*forced=*/false);
  // With break_on_select at 0 the unforced stop leaves auto play running, where the same call a
  // few lines earlier set the speed to 0.
  EXPECT_EQ(game.S(sys::kAutoSpeed), 5);
}

}  // namespace
}  // namespace vrd::ui
