// Where the logical canvas (the button strip and the 800x600 play area) lands
// in a window of any size, and the way back from a window pixel to a play-area
// pixel. Pure arithmetic, so the letterbox can be checked without a window.
#pragma once

#include "platform/platform.h"

namespace vrd::platform {

inline constexpr int kPlayAreaWidth = 800;
inline constexpr int kPlayAreaHeight = 600;

struct CanvasLayout {
  int window_width = 0;  // client area, in the units the pixels or events are measured in
  int window_height = 0;
  bool strip_visible = true;
  // Scale only by whole factors (sharp pixels, wider bars). A window smaller
  // than the canvas still shrinks it smoothly: showing all of it matters more.
  bool integer_scaling = false;
  // The screen modes give the whole screen to the play area: a strip shown
  // there lies over its top rows instead of pushing it down, so the picture
  // neither shrinks nor moves when the strip comes and goes.
  bool strip_over_play_area = false;
};

// The canvas with the strip above the play area, the largest it gets.
inline constexpr int kCanvasHeightWithStrip = kPlayAreaHeight + kStripHeight;

// Logical canvas size: 800x624 with the strip above the play area, else 800x600.
int CanvasHeight(const CanvasLayout& layout);

// The canvas row the play area starts at: below a strip above it, else 0.
int PlayAreaTop(const CanvasLayout& layout);

// The rectangle the canvas is drawn into, centred, aspect kept; the rest of the
// window is black bars. Empty (0x0) when the window has no area.
struct CanvasPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
CanvasPlacement PlaceCanvas(const CanvasLayout& layout);

enum class PointerRegion { PlayArea, Strip, Outside };

// A window pixel in play-area coordinates. x and y are not clamped: a point in
// the bars or on a strip above the play area gets coordinates outside 0..799 /
// 0..599 (negative above or left of the play area), the way a control that has
// captured the mouse sees it. `region` says what is under the point; a strip
// over the play area hides the play area beneath it.
struct PlayAreaPoint {
  int x = 0;
  int y = 0;
  PointerRegion region = PointerRegion::Outside;
};
PlayAreaPoint WindowToPlayArea(const CanvasLayout& layout, int window_x, int window_y);

// The window pixel over the middle of play-area pixel (x, y), so that
// WindowToPlayArea leads back to it.
struct WindowPoint {
  int x = 0;
  int y = 0;
};
WindowPoint PlayAreaToWindow(const CanvasLayout& layout, int x, int y);

}  // namespace vrd::platform
