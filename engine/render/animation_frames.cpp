#include "engine/render/animation_frames.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vrd::render {
namespace {

// Per byte, floor(a/2) + floor(b/2): the halves are taken first, so two
// bright pixels never overflow and the result is one below the mean when
// both are odd.
inline std::uint8_t Average(std::uint8_t a, std::uint8_t b) {
  return static_cast<std::uint8_t>((a >> 1) + (b >> 1));
}

void AverageRun(const std::uint8_t* a, const std::uint8_t* b, std::size_t bytes,
                std::uint8_t* out) {
  for (std::size_t i = 0; i < bytes; ++i) out[i] = Average(a[i], b[i]);
}

constexpr std::size_t kQuadPixel = 4;

// Row 2r of the large picture from row r of the small one.
void DoubleRow(const std::uint8_t* source, int width, std::uint8_t* out) {
  if (width < 2) {
    // One source pixel: both output pixels are that pixel.
    std::memcpy(out, source, kQuadPixel);
    std::memcpy(out + kQuadPixel, source, kQuadPixel);
    return;
  }
  for (int i = 0; i + 1 < width; ++i) {
    const std::uint8_t* left = source + static_cast<std::size_t>(i) * kQuadPixel;
    std::uint8_t* at = out + static_cast<std::size_t>(2 * i) * kQuadPixel;
    std::memcpy(at, left, kQuadPixel);
    AverageRun(left, left + kQuadPixel, kQuadPixel, at + kQuadPixel);
    std::memcpy(at + 2 * kQuadPixel, left + kQuadPixel, kQuadPixel);
  }
  const std::size_t last = static_cast<std::size_t>(2 * width - 1) * kQuadPixel;
  std::memcpy(out + last - kQuadPixel, out + last - 2 * kQuadPixel, kQuadPixel);
  std::memcpy(out + last, out + last - 2 * kQuadPixel, kQuadPixel);
}

}  // namespace

std::uint64_t FrameDueMs(std::uint32_t period_ms, std::uint64_t index, bool quick) {
  constexpr std::uint32_t kThirtyPerSecond = 33;
  constexpr std::uint32_t kFifteenPerSecond = 15;
  if (!quick) return index * period_ms;
  std::uint64_t period_us = std::uint64_t{period_ms} * 1000;
  if (period_ms == kThirtyPerSecond) period_us = 33'333;
  if (period_ms == kFifteenPerSecond) period_us = 66'666;
  return index * period_us / 1000;
}

ScheduleStep NextScheduleStep(std::int64_t late_ms, std::uint32_t period_ms, std::uint64_t index) {
  const std::int64_t period = std::max<std::uint32_t>(period_ms, 1);
  // A clock that jumped far ahead or back still gives a sleep that fits.
  const auto sleep_of = [](std::int64_t ms) {
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(ms, 0, std::numeric_limits<std::int32_t>::max()));
  };
  if (late_ms > period) {
    const auto dropped = static_cast<std::uint64_t>(late_ms / period);
    return {dropped, sleep_of(period - late_ms % period), index + dropped + 1};
  }
  return {0, late_ms == period ? 0 : sleep_of(period - late_ms), index + 1};
}

void DrawIntoQuad(const Picture& source, QuadPicture& target, std::int64_t x, std::int64_t y) {
  const std::int64_t left = std::max<std::int64_t>(x, 0);
  const std::int64_t top = std::max<std::int64_t>(y, 0);
  const std::int64_t right = std::min<std::int64_t>(x + source.width, target.width);
  const std::int64_t bottom = std::min<std::int64_t>(y + source.height, target.height);
  for (std::int64_t row = top; row < bottom; ++row) {
    const std::uint8_t* from =
        source.Row(static_cast<int>(row - y)) + static_cast<std::size_t>(left - x) * 3;
    std::uint8_t* to = target.Row(static_cast<int>(row)) + static_cast<std::size_t>(left) * 4;
    for (std::int64_t column = left; column < right; ++column, from += 3, to += 4) {
      std::memcpy(to, from, 3);
    }
  }
}

void CopyQuadInto(const QuadPicture& source, Picture& target, std::int64_t x, std::int64_t y) {
  const std::int64_t left = std::max<std::int64_t>(x, 0);
  const std::int64_t top = std::max<std::int64_t>(y, 0);
  const std::int64_t right = std::min<std::int64_t>(x + source.width, target.width);
  const std::int64_t bottom = std::min<std::int64_t>(y + source.height, target.height);
  for (std::int64_t row = top; row < bottom; ++row) {
    const std::uint8_t* from =
        source.Row(static_cast<int>(row - y)) + static_cast<std::size_t>(left - x) * 4;
    std::uint8_t* to = target.Row(static_cast<int>(row)) + static_cast<std::size_t>(left) * 3;
    for (std::int64_t column = left; column < right; ++column, from += 4, to += 3) {
      std::memcpy(to, from, 3);
    }
  }
}

void DoubleInterpolated(const QuadPicture& small, QuadPicture& large) {
  const int w = small.width;
  const int h = small.height;
  if (w <= 0 || h <= 0 || large.width != 2 * w || large.height != 2 * h) return;
  for (int r = 0; r < h; ++r) DoubleRow(small.Row(r), w, large.Row(2 * r));
  const std::size_t bytes = large.stride();
  if (h < 2) {
    std::memcpy(large.Row(1), large.Row(0), bytes);
    return;
  }
  for (int r = 0; r + 1 < h; ++r) {
    AverageRun(large.Row(2 * r), large.Row(2 * r + 2), bytes, large.Row(2 * r + 1));
  }
  std::memcpy(large.Row(2 * h - 2), large.Row(2 * h - 4), bytes);
  std::memcpy(large.Row(2 * h - 1), large.Row(2 * h - 3), bytes);
}

}  // namespace vrd::render
