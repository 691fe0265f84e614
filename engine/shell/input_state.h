// What the input handlers remember between events.
#pragma once

namespace vrd::shell {

struct InputState {
  // Last pointer position on the play area; keyboard clicks act there.
  int pointer_x = 400;
  int pointer_y = 300;
  // The system menu is up (it closes on Escape).
  bool system_menu_open = false;
  // A banner, a confirmation or the backlog is on screen: every panel button
  // is disabled while this is set.
  bool panel_locked = false;
};

// The buttons of the strip above the play area, by their ids.
enum StripButtonId : int {
  kButtonQuit = 1,
  kButtonSettings = 2,
  kButtonSave = 3,
  kButtonLoad = 4,
  kButtonJealousy = 6,
};

}  // namespace vrd::shell
