/*
 * Translates SDL key codes and controller buttons into engine values by arithmetic or lookup,
 * keeping no state between calls. DispatchKey asks KeyFromSdl about presses and releases alike,
 * then on a press asks ControlCharFromSdl for a character to send after the key. Controller
 * buttons go through one table that is searched from either side. Input with no counterpart gives
 * an empty result for the caller to test.
 */
#include "platform/sdl/sdl_key_map.h"

#include <algorithm>
#include <iterator>

namespace vrd::platform {

Key KeyFromSdl(SDL_Keycode keycode) {
  if (keycode >= SDLK_a && keycode <= SDLK_z) return static_cast<Key>('A' + (keycode - SDLK_a));
  if (keycode >= SDLK_0 && keycode <= SDLK_9) return static_cast<Key>('0' + (keycode - SDLK_0));
  // SDL numbers the keypad 1 to 9 and then 0, so zero cannot join this range and has its own case
  // below. Keypad 3 is two past keypad 1, giving '1' + 2 = '3'.
  if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9) {
    return static_cast<Key>('1' + (keycode - SDLK_KP_1));
  }
  // Relies on Key numbering F1 to F12 without gaps, as SDL does.
  if (keycode >= SDLK_F1 && keycode <= SDLK_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (keycode - SDLK_F1));
  }
  switch (keycode) {
    case SDLK_KP_0:
      return Key::Digit0;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return Key::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return Key::Ctrl;
    case SDLK_LALT:
    case SDLK_RALT:
      return Key::Alt;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_INSERT:
      return Key::Insert;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_PRINTSCREEN:
      return Key::PrintScreen;
    default:
      return Key::None;
  }
}

// Space must stay out of this list: it already arrives as text input, and would reach the
// key-press handler twice.
char ControlCharFromSdl(SDL_Keycode keycode) {
  switch (keycode) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return 13;
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_ESCAPE:
      return 27;
    default:
      return 0;
  }
}

namespace {

struct PadPair {
  PadButton engine;
  SDL_GameControllerButton sdl;
};

// Each value appears once per column; the searches stop at the first match, so a repeated one
// would break the round trip.
constexpr PadPair kPadButtons[] = {
    {PadButton::A, SDL_CONTROLLER_BUTTON_A},
    {PadButton::B, SDL_CONTROLLER_BUTTON_B},
    {PadButton::Start, SDL_CONTROLLER_BUTTON_START},
    {PadButton::LeftShoulder, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {PadButton::RightShoulder, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {PadButton::Up, SDL_CONTROLLER_BUTTON_DPAD_UP},
    {PadButton::Down, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {PadButton::Left, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {PadButton::Right, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};

}  // namespace

std::optional<PadButton> PadButtonFromSdl(Uint8 sdl_button) {
  const auto* found = std::find_if(std::begin(kPadButtons), std::end(kPadButtons),
                                   [&](const PadPair& pair) { return pair.sdl == sdl_button; });
  if (found == std::end(kPadButtons)) return std::nullopt;
  return found->engine;
}

SDL_GameControllerButton SdlButtonOf(PadButton button) {
  const auto* found = std::find_if(std::begin(kPadButtons), std::end(kPadButtons),
                                   [&](const PadPair& pair) { return pair.engine == button; });
  // The invalid button is -1, so check for it before using the result as an index.
  return found == std::end(kPadButtons) ? SDL_CONTROLLER_BUTTON_INVALID : found->sdl;
}

}  // namespace vrd::platform
