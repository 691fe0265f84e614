#include "engine/render/animation_frames.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vrd::render {
namespace {

// Per byte, floor(a/2) + floor(b/2): the halves are taken first, so two
// bright pixels never overflow and the result is one below the mean when
// both are odd. Eight bytes are averaged at once: each half keeps its byte's
// top bit clear, so the sums never carry into the next byte.
constexpr std::uint64_t kHalfMask = 0x7F7F7F7F7F7F7F7FULL;

inline std::uint64_t AverageWord(std::uint64_t a, std::uint64_t b) {
  return ((a >> 1) & kHalfMask) + ((b >> 1) & kHalfMask);
}

void AverageRun(const std::uint8_t* a, const std::uint8_t* b, std::size_t bytes,
                std::uint8_t* out) {
  std::size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    std::uint64_t wa = 0;
    std::uint64_t wb = 0;
    std::memcpy(&wa, a + i, 8);
    std::memcpy(&wb, b + i, 8);
    const std::uint64_t average = AverageWord(wa, wb);
    std::memcpy(out + i, &average, 8);
  }
  for (; i < bytes; ++i) out[i] = static_cast<std::uint8_t>((a[i] >> 1) + (b[i] >> 1));
}

constexpr std::size_t kQuadPixel = 4;

// Row 2r of the large picture from row r of the small one: each source pixel
// and, after it, the average with its right neighbour.
void DoubleRow(const std::uint8_t* source, int width, std::uint8_t* out) {
  if (width < 2) {
    // One source pixel: both output pixels are that pixel.
    std::memcpy(out, source, kQuadPixel);
    std::memcpy(out + kQuadPixel, source, kQuadPixel);
    return;
  }
  std::uint32_t left = 0;
  std::memcpy(&left, source, kQuadPixel);
  for (int i = 0; i + 1 < width; ++i) {
    std::uint32_t right = 0;
    std::memcpy(&right, source + static_cast<std::size_t>(i + 1) * kQuadPixel, kQuadPixel);
    const auto average = static_cast<std::uint32_t>(AverageWord(left, right));
    std::uint8_t* at = out + static_cast<std::size_t>(2 * i) * kQuadPixel;
    std::memcpy(at, &left, kQuadPixel);
    std::memcpy(at + kQuadPixel, &average, kQuadPixel);
    left = right;
  }
  // The last two pixels repeat the average before them.
  const std::size_t last = static_cast<std::size_t>(2 * width - 1) * kQuadPixel;
  std::memcpy(out + last - kQuadPixel, out + last - 2 * kQuadPixel, kQuadPixel);
  std::memcpy(out + last, out + last - 2 * kQuadPixel, kQuadPixel);
}

// The colour bytes of `source` into `target` at (x, y), clipped, between
// pictures of three and four bytes a pixel.
template <std::size_t kFrom, std::size_t kTo, typename Source, typename Target>
void CopyColours(const Source& source, Target& target, std::int64_t x, std::int64_t y) {
  const std::int64_t left = std::max<std::int64_t>(x, 0);
  const std::int64_t top = std::max<std::int64_t>(y, 0);
  const std::int64_t right = std::min<std::int64_t>(x + source.width, target.width);
  const std::int64_t bottom = std::min<std::int64_t>(y + source.height, target.height);
  for (std::int64_t row = top; row < bottom; ++row) {
    const std::uint8_t* from =
        source.Row(static_cast<int>(row - y)) + static_cast<std::size_t>(left - x) * kFrom;
    std::uint8_t* to = target.Row(static_cast<int>(row)) + static_cast<std::size_t>(left) * kTo;
    for (std::int64_t column = left; column < right; ++column, from += kFrom, to += kTo) {
      std::memcpy(to, from, 3);
    }
  }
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
  CopyColours<3, 4>(source, target, x, y);
}

void CopyQuadInto(const QuadPicture& source, Picture& target, std::int64_t x, std::int64_t y) {
  CopyColours<4, 3>(source, target, x, y);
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
