// The backlog's parts, each a colour half beside its mask half (white shows
// the colour, black the picture beneath): the scroll bar with its two arrows,
// the thumb, and the voice icon shown before a voiced line.
#include <algorithm>
#include <cmath>

#include "demo/art/pictures.h"

namespace vrd::demo_art {
namespace {

const Color kBarColour = Rgb(0x3C5A8C);
const Color kArrowColour = Rgb(0xD8E4F8);
const Color kThumbColour = Rgb(0xF0D890);
const Color kIconColour = Rgb(0xF8C0D0);

// Paints a side-by-side part `half` wide: `shade(x, y)` gives the colour and
// the mask's grey level (0..1) of each pixel of the colour half.
template <class ShadeFn>
Canvas SideBySide(int half, int height, ShadeFn shade) {
  Canvas canvas(half * 2, height);
  canvas.PaintEverywhere([&](float x, float y) {
    const bool mask_half = x >= static_cast<float>(half);
    const auto [colour, level] = shade(mask_half ? x - static_cast<float>(half) : x, y);
    return mask_half ? Color{level, level, level} : colour;
  });
  return canvas;
}

struct Shade {
  Color colour;
  float level;
};

// An arrow head pointing up (or down) in a 32 x 20 cell.
bool InArrow(float x, float y, bool up) {
  const float tip = up ? 4.0f : 16.0f;
  const float base = up ? 16.0f : 4.0f;
  const float t = (y - tip) / (base - tip);
  return t >= 0.0f && t <= 1.0f && std::abs(x - 16.0f) <= t * 10.0f;
}

}  // namespace

Canvas PaintBacklogBar() {
  constexpr float kHeight = 570.0f;
  return SideBySide(32, static_cast<int>(kHeight), [&](float x, float y) {
    const bool up = y < 20.0f;
    const bool down = y >= kHeight - 20.0f;
    if (up || down) {
      const bool arrow = InArrow(x, up ? y : y - (kHeight - 20.0f), up);
      return Shade{arrow ? kArrowColour : kBarColour, arrow ? 1.0f : 0.5f};
    }
    // The track: a groove, brighter at its middle line.
    const float centre = 1.0f - std::min(1.0f, std::abs(x - 16.0f) / 12.0f);
    return Shade{Scaled(kBarColour, 0.6f + 0.4f * centre), 0.35f};
  });
}

Canvas PaintBacklogThumb() {
  return SideBySide(24, 20, [](float x, float y) {
    const float edge = std::min({x, 24.0f - x, y, 20.0f - y});
    return Shade{Scaled(kThumbColour, edge < 2.0f ? 0.7f : 1.0f), 1.0f};
  });
}

Canvas PaintVoiceIcon() {
  // A loudspeaker and two sound arcs.
  return SideBySide(32, 18, [](float x, float y) {
    const float dy = std::abs(y - 9.0f);
    const bool box = x >= 3.0f && x < 8.0f && dy < 3.0f;
    const bool cone = x >= 8.0f && x < 14.0f && dy < 3.0f + (x - 8.0f);
    const float r = std::hypot(x - 12.0f, y - 9.0f);
    const bool arcs = x > 15.0f && (std::abs(r - 7.0f) < 1.0f || std::abs(r - 11.0f) < 1.0f);
    const bool on = box || cone || arcs;
    return Shade{kIconColour, on ? 1.0f : 0.0f};
  });
}

}  // namespace vrd::demo_art
