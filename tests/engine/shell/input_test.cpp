#include <gtest/gtest.h>

#include "platform/text_codec.h"
#include "tests/engine/engine_fixture.h"

namespace vrd {
namespace {

using platform::Key;
using platform::MouseButton;

// An engine stopped at a click wait of a shown message window.
struct Waiting : testing::EngineFixture {
  explicit Waiting(const char* script = "*win_open\nText.\n=\n!V001=1")
      : testing::EngineFixture({{"MAIN", script}}) {
    Start();
    RunUntil(2000);
  }
  TForm1& f() { return *form; }
  std::int32_t& S(int n) { return form->values.table.S(n); }
};

TEST(InputTest, ClicksDuringEffectsOnlyCutThemShort) {
  Waiting game;
  ASSERT_EQ(game.f().flags.wait_kind, 2);
  game.f().flags.effect_busy = 1;
  game.f().PBMouseDown(MouseButton::Left, {}, 100, 100);
  EXPECT_EQ(game.f().flags.abort_request, 1);
  EXPECT_EQ(game.f().flags.wait_kind, 2);
}

TEST(InputTest, AutoPlayClicksStopItOrSetItsSpeedOnTheBar) {
  const struct {
    int x, y;
    int speed_after;
    int wait_after;
  } cases[] = {
      {760, 449, 2, 2},   // on the bar: speed (449 - 440) / 9 + 1
      {781, 529, 10, 2},  // the bar's far corner
      {400, 300, 0, 2},   // elsewhere: auto play stops, the wait stays
  };
  for (const auto& c : cases) {
    Waiting game;
    ASSERT_EQ(game.f().flags.text_window_shown, 1);
    game.S(26) = 5;
    game.f().flags.auto_wait = 1000;
    game.f().PBMouseDown(MouseButton::Left, {}, c.x, c.y);
    EXPECT_EQ(game.S(26), c.speed_after) << c.x << "," << c.y;
    EXPECT_EQ(game.f().flags.wait_kind, c.wait_after) << c.x << "," << c.y;
  }
}

TEST(InputTest, KeysActOnTheirTables) {
  {
    Waiting game;  // Space starts auto play at speed 3 when none is remembered
    game.S(27) = 0;
    game.f().FormKeyPress(' ');
    EXPECT_EQ(game.S(26), 3);
    game.f().FormKeyPress(' ');
    EXPECT_EQ(game.S(26), 0);
    EXPECT_EQ(game.S(27), 3);
  }
  {
    Waiting game;  // "Z" clicks where the pointer last was
    game.f().PBMouseMove({}, 123, 45);
    game.f().FormKeyPress('z');
    EXPECT_EQ(game.f().flags.wait_kind, 0);
    EXPECT_EQ(game.f().flags.click_guard, 10);
  }
  {
    Waiting game;  // Ctrl toggles skipping, which then passes waits by itself
    game.f().FormKeyDown(Key::Ctrl, {});
    EXPECT_EQ(game.f().flags.skip_state, 1);
    EXPECT_EQ(game.S(60), 1);
    game.RunUntil(3000);
    EXPECT_EQ(game.f().values.table.V(1), 1);
  }
  {
    Waiting game;  // "W" hides the window; a click brings it back
    game.f().FormKeyPress('w');
    EXPECT_EQ(game.f().flags.run_mode, shell::kModeTextHidden);
    EXPECT_EQ(game.f().screen.pb.pixels, game.f().screen.composite.pixels);
    game.f().PBMouseDown(MouseButton::Left, {}, 10, 10);
    EXPECT_EQ(game.f().flags.run_mode, shell::kModeScript);
    EXPECT_EQ(game.f().flags.wait_kind, 2);  // bringing the window back passes nothing
  }
}

TEST(InputTest, ArrowKeysWalkTheCaptionList) {
  Waiting game("*select\n{One\n{Two\n{Three\n}");
  auto& choices = game.f().script.choices;
  ASSERT_EQ(game.f().flags.choice_wait, 1);
  game.f().FormKeyDown(Key::Down, {});
  EXPECT_EQ(choices.hovered, 3);  // nothing hovered: the last option
  game.f().FormKeyDown(Key::Down, {});
  EXPECT_EQ(choices.hovered, 3);
  game.f().FormKeyDown(Key::Up, {});
  EXPECT_EQ(choices.hovered, 2);
  game.f().FormKeyDown(Key::Up, {});
  game.f().FormKeyDown(Key::Up, {});
  EXPECT_EQ(choices.hovered, 1);
}

TEST(InputTest, AClickWakesASleepingScriptWithoutPassingMore) {
  Waiting game("*sleep 0\n=\n!V001=1");
  ASSERT_EQ(game.f().flags.sleep_ticks, -1);
  game.f().PBMouseDown(MouseButton::Left, {}, 400, 300);
  EXPECT_EQ(game.f().flags.sleep_ticks, 0);
  game.RunUntil(3000);
  EXPECT_EQ(game.f().flags.wait_kind, 2);
  EXPECT_EQ(game.f().values.table.V(1), 0);
}

TEST(InputTest, ThePanelOffersItsFiveButtons) {
  Waiting game;
  const auto& buttons = game.platform.StripButtons();
  ASSERT_EQ(buttons.size(), 5u);
  EXPECT_EQ(buttons[0].caption, platform::Utf8ToCp932Lossy("終了"));
  EXPECT_EQ(buttons[4].caption, platform::Utf8ToCp932Lossy("やきもち"));
}

}  // namespace
}  // namespace vrd
