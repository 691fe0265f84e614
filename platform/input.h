// Input vocabulary shared by the platform and the engine's input handlers.
#pragma once

#include <cstdint>

namespace vrd::platform {

enum class MouseButton { Left, Right, Middle };

struct ShiftState {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool left = false;
  bool right = false;
  bool middle = false;
};

// Keys: letters and digits are their upper-case ASCII codes; the rest are named.
enum class Key : std::uint16_t {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Enter = 13,
  Escape = 27,
  Space = 32,
  Digit0 = '0',
  Digit9 = '9',
  A = 'A',
  Z = 'Z',
  Shift = 0x100,
  Ctrl,
  Alt,
  Left,
  Right,
  Up,
  Down,
  PageUp,
  PageDown,
  Home,
  End,
  Insert,
  Delete,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  PrintScreen,
};

// A game controller's buttons as the engine takes them. The platform turns
// the left stick into the four directions, one press each time it is pushed
// out of the middle.
enum class PadButton : std::uint8_t {
  A,
  B,
  Start,
  LeftShoulder,
  RightShoulder,
  Up,
  Down,
  Left,
  Right,
};

constexpr Key LetterKey(char upper) {
  return static_cast<Key>(upper);
}

}  // namespace vrd::platform
