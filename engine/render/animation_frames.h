// Playing animations: the frame schedule with dropping, and the
// interpolating doubling of the quick form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/picture.h"

namespace vrd::render {

// When frame `index` is due, in milliseconds after the first. The quick form
// keeps its schedule in microseconds, where a period of 33 ms means exactly
// 30 frames a second and 15 ms means 15 frames a second.
std::uint64_t FrameDueMs(std::uint32_t period_ms, std::uint64_t index, bool quick);

// What the player does after showing a frame that is `late_ms` behind its due
// time: how many frames it drops, how long it sleeps, which frame comes next.
struct ScheduleStep {
  std::uint64_t dropped = 0;
  std::uint32_t sleep_ms = 0;
  std::uint64_t next = 0;
};
ScheduleStep NextScheduleStep(std::int64_t late_ms, std::uint32_t period_ms, std::uint64_t index);

// A picture with four bytes a pixel (blue, green, red, unused): the frames of
// the quick form are doubled in this layout.
struct QuadPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  std::size_t stride() const { return static_cast<std::size_t>(width) * 4; }
  void Resize(int new_width, int new_height) {
    width = new_width;
    height = new_height;
    pixels.assign(stride() * static_cast<std::size_t>(height), 0);
  }
  std::uint8_t* Row(int y) { return pixels.data() + stride() * static_cast<std::size_t>(y); }
  const std::uint8_t* Row(int y) const {
    return pixels.data() + stride() * static_cast<std::size_t>(y);
  }
};

// Draws a 24-bit picture into a quad picture at (x, y), clipped.
void DrawIntoQuad(const Picture& source, QuadPicture& target, std::int64_t x, std::int64_t y);
// Copies a quad picture into a 24-bit picture at (x, y), clipped.
void CopyQuadInto(const QuadPicture& source, Picture& target, std::int64_t x, std::int64_t y);

// Doubles `small` (w x h) into `large`, which must be 2w x 2h: even pixels of
// even rows are the source pixels, the pixels between them and the odd rows
// are averages (per byte, floor(a/2) + floor(b/2)); the last two columns and
// rows repeat the ones before them, so the right-most source column and the
// bottom source row only show through the averages next to them.
void DoubleInterpolated(const QuadPicture& small, QuadPicture& large);

}  // namespace vrd::render
