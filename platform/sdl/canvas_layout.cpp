/*
 * Fits the canvas into the window and converts points both ways. PlaceCanvas turns the layout into
 * a rectangle, and both conversions start from it, so drawing and pointer input agree as long as
 * they use the same layout. Canvas rows count from the top of the canvas; PlayAreaTop is the shift
 * between them and play-area rows.
 */
#include "platform/sdl/canvas_layout.h"

#include <algorithm>
#include <cmath>

namespace vrd::platform {

int CanvasHeight(const CanvasLayout& layout) {
  return kPlayAreaHeight + PlayAreaTop(layout);
}

int PlayAreaTop(const CanvasLayout& layout) {
  return layout.strip_visible && !layout.strip_over_play_area ? kStripHeight : 0;
}

CanvasPlacement PlaceCanvas(const CanvasLayout& layout) {
  if (layout.window_width <= 0 || layout.window_height <= 0) return {};
  const int canvas_width = kPlayAreaWidth;
  const int canvas_height = CanvasHeight(layout);
  // The tighter side decides: with the strip above, a 1000x700 window gives min(1.25, 1.1218), so
  // the canvas becomes 897x700 at x = 51, y = 0.
  double scale = std::min(static_cast<double>(layout.window_width) / canvas_width,
                          static_cast<double>(layout.window_height) / canvas_height);
  // Flooring a scale below 1 would give 0 and an empty picture.
  if (layout.integer_scaling && scale >= 1.0) scale = std::floor(scale);
  CanvasPlacement placement;
  // The fitting side takes the window's size exactly; rounding the other side
  // keeps the picture from bleeding a pixel into the bar.
  placement.width =
      std::min(layout.window_width, static_cast<int>(std::lround(canvas_width * scale)));
  placement.height =
      std::min(layout.window_height, static_cast<int>(std::lround(canvas_height * scale)));
  placement.x = (layout.window_width - placement.width) / 2;
  placement.y = (layout.window_height - placement.height) / 2;
  return placement;
}

PlayAreaPoint WindowToPlayArea(const CanvasLayout& layout, int window_x, int window_y) {
  const CanvasPlacement placement = PlaceCanvas(layout);
  PlayAreaPoint point;
  if (placement.width <= 0 || placement.height <= 0) return point;
  const int canvas_height = CanvasHeight(layout);
  // Through the centre of the window pixel, so that at an integer scale every
  // window pixel of a canvas pixel maps back to that canvas pixel.
  const int canvas_x = static_cast<int>(
      std::floor((window_x + 0.5 - placement.x) * kPlayAreaWidth / placement.width));
  // A plain cast rounds toward zero, so a point half a row above the canvas would land in row 0
  // instead of -1 and count as inside.
  const int canvas_y = static_cast<int>(
      std::floor((window_y + 0.5 - placement.y) * canvas_height / placement.height));
  point.x = canvas_x;
  point.y = canvas_y - PlayAreaTop(layout);
  const bool inside_canvas =
      canvas_x >= 0 && canvas_x < kPlayAreaWidth && canvas_y >= 0 && canvas_y < canvas_height;
  if (!inside_canvas) {
    point.region = PointerRegion::Outside;
  } else if (layout.strip_visible && canvas_y < kStripHeight) {
    // Canvas row 10 is y = 10 under an overlaid strip, but y = -14 when the strip sits above.
    point.region = PointerRegion::Strip;
  } else {
    point.region = PointerRegion::PlayArea;
  }
  return point;
}

WindowPoint PlayAreaToWindow(const CanvasLayout& layout, int x, int y) {
  // Without window area the placement is all zeros and the result is (0, 0).
  const CanvasPlacement placement = PlaceCanvas(layout);
  const int canvas_y = y + PlayAreaTop(layout);
  return {placement.x + static_cast<int>(std::floor((x + 0.5) * placement.width / kPlayAreaWidth)),
          placement.y + static_cast<int>(std::floor((canvas_y + 0.5) * placement.height /
                                                    CanvasHeight(layout)))};
}

}  // namespace vrd::platform
