// FOR TESTS ONLY. Reaches inside a platform made by CreateSdlPlatform to read
// back what was drawn and to queue synthetic SDL events, so that tests need no
// SDL headers. The engine never calls these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/platform.h"

namespace vrd::platform::sdl_testing {

// The play area as last rendered, 800x600 BGR rows from the top, stride 2400;
// empty when `platform` is not an SDL platform or the read fails.
std::vector<std::uint8_t> ReadBackPlayArea(Platform& platform);

// The whole window as last presented, BGR rows from the top, three bytes a
// pixel without padding; `width` and `height` receive its size. Empty when the
// read fails.
std::vector<std::uint8_t> ReadBackWindow(Platform& platform, int& width, int& height);

// The window's title as the window manager sees it, in UTF-8.
std::string WindowTitle(Platform& platform);

// From now on the platform behaves as on a display without a window manager.
void AssumeNoWindowManager(Platform& platform);

// Queue one event; it is handled by the next ProcessMessages. Window
// coordinates are client-area pixels. False when SDL refused the event.
bool PushMouseButton(int window_x, int window_y, MouseButton button, bool pressed);
bool PushMouseMotion(int window_x, int window_y);
bool PushMouseWheel(int window_x, int window_y, int notches);
// `sdl_key_name` as SDL_GetKeyFromName knows it: "A", "Return", "F11", ...
bool PushKey(std::string_view sdl_key_name, bool pressed, bool alt_held = false);
bool PushTextInput(std::string_view utf8);
bool PushQuit();

}  // namespace vrd::platform::sdl_testing
