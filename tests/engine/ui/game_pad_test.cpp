// A game controller's presses, scheduled as --keys gives them, reaching the
// engine through the platform's input.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/settings_dialog.h"
#include "tests/engine/engine_fixture.h"

namespace vrd {
namespace {

struct PadGame : testing::EngineFixture {
  explicit PadGame(const char* script) : testing::EngineFixture({{"MAIN", script}}) {
    Start();
    RunUntil(2000);
  }
  // Presses `names` 100 ms apart from now on, then plays a second further.
  void Press(const std::vector<std::string>& names) {
    std::vector<std::pair<std::uint32_t, std::string>> keys;
    std::uint32_t at = platform.TickCount();
    for (const std::string& name : names) keys.emplace_back(at += 100, name);
    std::string error;
    ASSERT_TRUE(shell::ScheduleKeys(platform, keys, error)) << error;
    RunUntil(at + 1000);
  }
  std::int32_t S(int n) { return form->values.table.S(n); }
};

constexpr const char* kClickWait = "*win_open\nText.\n=\n!V001=1";

TEST(GamePadTest, TheStickWalksTheOptionsAndAChooses) {
  PadGame game("*select\n{One\n!V001=1\n{Two\n!V001=2\n{Three\n!V001=3\n}");
  ASSERT_EQ(game.form->flags.choice_wait, shell::kChoiceCaptionList);
  // From the middle of the screen, below the list, down goes round to its
  // top; the second press to the option below.
  game.Press({"PadDown", "PadDown", "PadA"});
  EXPECT_EQ(game.form->values.table.V(1), 2);
  const auto point = game.platform.MovedPointer();
  ASSERT_TRUE(point.has_value());
  EXPECT_EQ(point->second, game.form->script.choices.box_top + 42 + 21);
}

TEST(GamePadTest, ButtonsActAsTheirKeysAndClicks) {
  const struct {
    const char* button;
    int menus;
    std::int32_t skip_state;
    bool auto_play;
  } cases[] = {
      {"PadB", 1, shell::kSkipOff, false},      // a right click: the system menu
      {"PadStart", 1, shell::kSkipOff, false},  // the system menu's key
      {"PadL", 0, shell::kSkipOn, false},       // skip
      {"PadR", 0, shell::kSkipOff, true},       // auto play
  };
  for (const auto& c : cases) {
    PadGame game(kClickWait);
    ASSERT_EQ(game.form->flags.wait_kind, shell::kWaitLine) << c.button;
    game.Press({c.button});
    EXPECT_EQ(static_cast<int>(game.platform.Menus().size()), c.menus) << c.button;
    EXPECT_EQ(game.form->flags.skip_state != shell::kSkipOff, c.skip_state != shell::kSkipOff)
        << c.button;
    EXPECT_EQ(game.S(sys::kAutoSpeed) != 0, c.auto_play) << c.button;
  }
}

TEST(GamePadTest, APressOnAQuickButtonUsesIt) {
  PadGame game(kClickWait);
  // The nearest of the bar's buttons to the right of the middle is the
  // backlog's, at its top.
  game.Press({"PadRight", "PadA"});
  EXPECT_TRUE(game.form->flags.backlog_open);
  EXPECT_EQ(game.form->flags.wait_kind, shell::kWaitLine);
}

TEST(GamePadTest, TheSettingSwitchesTheControllerOff) {
  PadGame game(kClickWait);
  ui::SetSwitch(*game.form, ui::SettingsSwitch::GamePad, false);
  EXPECT_FALSE(game.platform.GameControllers());
  EXPECT_EQ(game.settings.ReadInteger(platform::kGameKey, "GamePad", 1), 0);
  game.Press({"PadB", "PadA"});
  EXPECT_TRUE(game.platform.Menus().empty());
  EXPECT_EQ(game.form->flags.wait_kind, shell::kWaitLine);
}

}  // namespace
}  // namespace vrd
