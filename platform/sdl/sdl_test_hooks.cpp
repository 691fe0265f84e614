/*
 * Two kinds of helpers work here. The first kind casts the platform down to SdlPlatform and
 * forwards the call; any other platform yields an empty result or nothing at all. The Push
 * functions take no platform, because they fill a zeroed SDL_Event and put it in the one queue SDL
 * keeps for the process, and fields they do not set stay zero.
 */
#include "platform/sdl/sdl_test_hooks.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "platform/sdl/sdl_platform_impl.h"

namespace vrd::platform::sdl_testing {
namespace {

// SDL copies the event, so the caller's local may go away afterwards. A result of 0 (an event
// filter dropped it) and a negative one (error) both give false.
bool Push(SDL_Event& event) {
  return SDL_PushEvent(&event) == 1;
}

}  // namespace

std::vector<std::uint8_t> ReadBackPlayArea(Platform& platform) {
  auto* sdl_platform = dynamic_cast<SdlPlatform*>(&platform);
  if (sdl_platform == nullptr) return {};
  return sdl_platform->ReadBackPlayArea();
}

// `width` and `height` are left untouched when the platform is not an SDL one.
std::vector<std::uint8_t> ReadBackWindow(Platform& platform, int& width, int& height) {
  auto* sdl_platform = dynamic_cast<SdlPlatform*>(&platform);
  if (sdl_platform == nullptr) return {};
  return sdl_platform->ReadBackWindow(width, height);
}

std::string WindowTitle(Platform& platform) {
  auto* sdl_platform = dynamic_cast<SdlPlatform*>(&platform);
  if (sdl_platform == nullptr) return {};
  return sdl_platform->WindowTitle();
}

void AssumeNoWindowManager(Platform& platform) {
  if (auto* sdl_platform = dynamic_cast<SdlPlatform*>(&platform)) {
    sdl_platform->AssumeNoWindowManager();
  }
}

bool PushMouseButton(int window_x, int window_y, MouseButton button, bool pressed) {
  SDL_Event event{};
  event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = button == MouseButton::Left    ? SDL_BUTTON_LEFT
                        : button == MouseButton::Right ? SDL_BUTTON_RIGHT
                                                       : SDL_BUTTON_MIDDLE;
  event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = window_x;
  event.button.y = window_y;
  return Push(event);
}

// The event's button state stays zero, so the motion carries no held button even after a pressed
// PushMouseButton.
bool PushMouseMotion(int window_x, int window_y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = window_x;
  event.motion.y = window_y;
  return Push(event);
}

bool PushMouseWheel(int window_x, int window_y, int notches) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = notches;
  event.wheel.preciseY = static_cast<float>(notches);
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  event.wheel.mouseX = window_x;
  event.wheel.mouseY = window_y;
  return Push(event);
}

bool PushKey(std::string_view sdl_key_name, bool pressed, bool alt_held) {
  const SDL_Keycode keycode = SDL_GetKeyFromName(std::string(sdl_key_name).c_str());
  if (keycode == SDLK_UNKNOWN) return false;
  SDL_Event event{};
  event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = keycode;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(keycode);
  // Alt travels only in this event: a pushed key does not change what SDL_GetModState returns.
  event.key.keysym.mod = alt_held ? KMOD_LALT : KMOD_NONE;
  return Push(event);
}

bool PushTextInput(std::string_view utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // One byte must remain for the NUL that the zeroed event supplies. With SDL2's 32-byte field, 31
  // bytes fit and 32 are refused, not cut short.
  if (utf8.size() >= sizeof event.text.text) return false;
  std::memcpy(event.text.text, utf8.data(), utf8.size());
  return Push(event);
}

bool PushQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  return Push(event);
}

}  // namespace vrd::platform::sdl_testing
