// Waiting for a click: the animated marker and the auto-play countdown.
#include "engine/text/click_wait.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/pixel_ops.h"
#include "engine/shell/tform1.h"
#include "engine/text/text.h"

namespace vrd::text {
namespace {

constexpr int kStripWidth = kMarkerSize * kMarkerFrames;
constexpr int kMarkerGroups = kMarkerSize * 3 / 8;  // one frame row in 8-byte groups

struct Point {
  int x;
  int y;
};

Point MarkerPlace(const TForm1& form) {
  if (form.values.table.S(sys::kFullScreenText) == 0) return {752, 562};
  // Just after the text; kept on the screen.
  const int x = form.text.column * 18 + 32;
  const int y = form.text.row * 36 + 32;
  constexpr int kLastX = 800 - kMarkerSize;
  constexpr int kLastY = 600 - kMarkerSize;
  return {std::clamp(x, 0, kLastX), std::clamp(y, 0, kLastY)};
}

}  // namespace

void MakeDefaultClickMarker(render::Picture& marker) {
  marker.Resize(kStripWidth, 2 * kMarkerSize);
  constexpr double kPi = 3.14159265358979323846;
  for (int frame = 0; frame < kMarkerFrames; ++frame) {
    const int bob =
        static_cast<int>(std::lround(3.0 * std::sin(2.0 * kPi * frame / kMarkerFrames)));
    const int top = 7 + bob;
    for (int y = 0; y < kMarkerSize; ++y) {
      for (int x = 0; x < kMarkerSize; ++x) {
        // A downward triangle 14 pixels wide and 9 high.
        const int depth = y - top;
        const int half_width = 7 - (depth * 7) / 9;
        const bool inside = depth >= 0 && depth < 9 && std::abs(2 * x - 23) <= 2 * half_width;
        std::uint8_t* colour = marker.Row(y) + 3 * (frame * kMarkerSize + x);
        std::uint8_t* opacity = marker.Row(kMarkerSize + y) + 3 * (frame * kMarkerSize + x);
        const std::uint8_t level = inside ? 255 : 0;
        colour[0] = 255;  // pale blue-white
        colour[1] = 240;
        colour[2] = 230;
        opacity[0] = opacity[1] = opacity[2] = level;
      }
    }
  }
}

void PrepareClickWait(TForm1& form) {
  TextState& text = form.text;
  const render::Picture& marker = text.click_marker;
  const render::Picture& display = form.screen.display_buffer;
  text.click_frame = 0;
  if (marker.width < kStripWidth || marker.height < 2 * kMarkerSize ||
      display.width < kMarkerSize || display.height < kMarkerSize) {
    text.click_strip.Resize(0, 0);
    return;
  }
  const Point place = MarkerPlace(form);
  text.click_x = std::clamp(place.x, 0, display.width - kMarkerSize);
  text.click_y = std::clamp(place.y, 0, display.height - kMarkerSize);
  render::Picture& strip = text.click_strip;
  if (strip.width != kStripWidth || strip.height != kMarkerSize) {
    strip.Resize(kStripWidth, kMarkerSize);
  }
  for (int frame = 0; frame < kMarkerFrames; ++frame) {
    const std::size_t frame_offset = static_cast<std::size_t>(frame) * kMarkerSize * 3;
    for (int y = 0; y < kMarkerSize; ++y) {
      render::MaskedBlend(display.Row(text.click_y + y) + 3 * text.click_x,
                          marker.Row(y) + frame_offset, kMarkerGroups,
                          marker.Row(kMarkerSize + y) + frame_offset, strip.Row(y) + frame_offset);
    }
  }
}

void AnimateClickWait(TForm1& form) {
  TextState& text = form.text;
  const render::Picture& strip = text.click_strip;
  render::Picture& pb = form.screen.pb;
  if (strip.width != kStripWidth || strip.height != kMarkerSize) return;
  if (text.click_x + kMarkerSize > pb.width || text.click_y + kMarkerSize > pb.height) return;
  ++text.click_frame;
  // Each frame stays two ticks: a cycle of 32 ticks.
  const int frame = static_cast<int>(((text.click_frame + 1) / 2) % kMarkerFrames);
  for (int y = 0; y < kMarkerSize; ++y) {
    std::memcpy(pb.Row(text.click_y + y) + 3 * text.click_x,
                strip.Row(y) + static_cast<std::size_t>(frame * kMarkerSize * 3), kMarkerSize * 3);
  }
  render::PresentPB(form);
}

void StartAutoWait(TForm1& form) {
  // Wide arithmetic: a script may have stored any value in the speed. A speed
  // below zero can make the sum negative, which the timer would never count
  // down to zero, so the wait passes at the next tick instead.
  const std::int64_t speed = sys::TimedAutoSpeed(form.values.table.S(sys::kAutoSpeed));
  const std::int64_t ticks = form.text.chars_on_page / (14 - speed) + 3 * speed + 3;
  form.flags.auto_wait = static_cast<std::int32_t>(std::max<std::int64_t>(ticks, 0));
}

}  // namespace vrd::text
