// The platform on a real window: SDL2 for the window, input, clock and
// presentation, Dear ImGui for the button strip and message boxes.
//
// The window shows a logical 800x624 canvas (a 24-pixel button strip above the
// 800x600 play area; 800x600 while the strip is hidden), scaled to the window
// with its aspect kept and black bars around it. In the engine's screen modes
// the canvas stays 800x600 and a shown strip lies over the play area's top rows.
//
// Mouse input, in play-area coordinates (see canvas_layout.h):
// - a button press reaches PBMouseDown only over the play area; presses on the
//   strip (also where it lies over the play area) go to its buttons, presses
//   on the bars go nowhere;
// - moves reach PBMouseMove over the play area, and anywhere while a press that
//   reached the engine is held; releases reach PBMouseUp when their press did.
//   Coordinates are not clamped: outside the play area they run past 0..799 /
//   0..599, as for a control that has captured the mouse;
// - the wheel reaches FormMouseWheel wherever the pointer is.
// Alt+Enter and F11 toggle a desktop-sized full screen in window mode and
// never reach the engine.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace vrd::platform {

struct SdlPlatformOptions {
  // Scale the canvas by whole factors only.
  bool integer_scaling = false;
  // Client area (strip + play area) position and size in screen pixels;
  // nullopt opens an 800x624 window centred on the primary display.
  std::optional<WindowRect> initial_rect;
  // The settings file remembers the plain window's size and place between
  // runs (the game key's "WindowWidth", "WindowHeight", "Left", "Top"; the
  // engine brings the place back itself). A size found there replaces the
  // size above.
  std::filesystem::path settings_file;
  // The small file that remembered the size before it moved into the
  // settings: read once when the settings hold no size, then removed. Without
  // a settings file it is still where the size is remembered. Empty: nothing
  // is remembered there.
  std::filesystem::path window_state_file;
  // For trying the controller where none is plugged in: a virtual one is
  // plugged in at start and presses these buttons, each at its time in
  // milliseconds after the window opened, held for a moment.
  std::vector<std::pair<std::uint32_t, PadButton>> virtual_pad_presses;
};

// nullptr when there is no display to show the window on (NoDisplayReason),
// or SDL's video subsystem, the window or any renderer (an accelerated one,
// else the software one) cannot be created; `why`, when given, then says which.
std::unique_ptr<Platform> CreateSdlPlatform(const SdlPlatformOptions& options,
                                            std::string* why = nullptr);

// Why a window could not be seen, or empty when it can: with no display named
// in DISPLAY or WAYLAND_DISPLAY, or when SDL, not asked for it, chose one of
// its invisible drivers ("offscreen", "dummy"), the game would run unseen. A
// driver asked for in SDL_VIDEODRIVER (`requested`) is always taken as meant:
// the tests ask for "dummy". Null arguments are unset variables; `chosen` is
// null before SDL has started its video.
std::string NoDisplayReason(const char* requested, const char* display, const char* wayland_display,
                            const char* chosen);

}  // namespace vrd::platform
