/*
 * Turns calls on rows and whole pictures into runs of raw bytes for the kernel table that
 * ActiveKernels picks. Row calls take their length from a group count, whole-picture calls from
 * the smallest buffer involved, and placements clip or refuse first and then blend row by row. The
 * one piece of changing state is the cross-fade weight: the row fades read it, and TileCrossFade
 * sets it too although it hands its own weight straight to the kernel.
 */
#include "engine/render/pixel_ops.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "engine/render/pixel_ops_kernels.h"
#include "engine/render/pixel_ops_scalar.h"

namespace vrd::render {
namespace {

constexpr std::size_t kGroupBytes = 8;
constexpr int kBytesPerPixel = 3;

// The engine runs on one thread, so the shared weight needs no lock.
int shared_cross_fade_weight = 0;

// A negative count must become 0 before the cast, or it would turn into an enormous unsigned
// length. A count of 300 gives 2400 bytes, which is 800 pixels.
std::size_t GroupBytes(int group_count) {
  return group_count > 0 ? static_cast<std::size_t>(group_count) * kGroupBytes : 0;
}

// The number of bytes every one of the pictures holds.
std::size_t CommonBytes(std::initializer_list<const Picture*> pictures) {
  // The first picture seeds the minimum, so the list must not be empty.
  std::size_t bytes = pictures.begin()[0]->pixels.size();
  for (const Picture* picture : pictures) bytes = std::min(bytes, picture->pixels.size());
  return bytes;
}

// Checks no bounds and narrows y to int, so callers clip or test the position first.
std::uint8_t* PixelAt(Picture& picture, std::int64_t x, std::int64_t y) {
  return picture.Row(static_cast<int>(y)) + kBytesPerPixel * x;
}
const std::uint8_t* PixelAt(const Picture& picture, std::int64_t x, std::int64_t y) {
  return picture.Row(static_cast<int>(y)) + kBytesPerPixel * x;
}

// One axis of a clipped placement: the first visible pixel of the picture, where
// it lands in the destination, and how many pixels are visible.
struct ClippedSpan {
  std::int64_t from;
  std::int64_t to;
  std::int64_t length;
};

// Trims only the left or top edge; the caller cuts the far one. Position -5 with size 20 gives {5,
// 0, 15}. A picture wholly before the edge gets a length of 0 or less, as -30 with size 20 gives
// -10, which the caller must test for.
ClippedSpan ClipStart(std::int64_t position, std::int64_t size) {
  if (position < 0) return {-position, 0, size + position};
  return {0, position, size};
}

}  // namespace

bool CpuHasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

const PixelKernels& ActiveKernels() {
  // A function-local static is initialised once, so the processor is queried on the first call and
  // later calls return the same table.
  static const PixelKernels& chosen = CpuHasAvx2() ? Avx2Kernels() : Sse2Kernels();
  return chosen;
}

void MaskedBlend(const std::uint8_t* dst, const std::uint8_t* src, int group_count,
                 const std::uint8_t* mask, std::uint8_t* out) {
  ActiveKernels().masked_blend(dst, src, mask, out, GroupBytes(group_count));
}

void SetCrossFadeWeight(int weight) {
  shared_cross_fade_weight = weight;
}
int CrossFadeWeight() {
  return shared_cross_fade_weight;
}

void CrossFadeRow(const std::uint8_t* a, const std::uint8_t* b, int group_count,
                  std::uint8_t* out) {
  ActiveKernels().cross_fade(a, b, shared_cross_fade_weight, out, GroupBytes(group_count));
}

void CrossFadeRow(const std::uint8_t* a, const std::uint8_t* b, int group_count, int weight,
                  std::uint8_t* out) {
  // The weight stays set afterwards, so a later call without a weight fades with this one.
  SetCrossFadeWeight(weight);
  CrossFadeRow(a, b, group_count, out);
}

void TileCrossFade(const Picture& previous, const Picture& display, int x, int y, int weight,
                   Picture& work) {
  // Set before the fit test, so a tile that is turned away still changes the shared weight.
  SetCrossFadeWeight(weight);
  // The cast gives all three list entries the same pointer type, which the deduced initializer
  // list needs.
  for (const Picture* picture : {&previous, &display, static_cast<const Picture*>(&work)}) {
    if (x < 0 || y < 0 || x + kFadeTileWidth > picture->width ||
        y + kFadeTileHeight > picture->height) {
      return;
    }
  }
  const std::size_t row_bytes = kFadeTileWidth * kBytesPerPixel;
  for (int row = y; row < y + kFadeTileHeight; ++row) {
    // The previous screen is the second row of the fade: it gets the weight.
    ActiveKernels().cross_fade(PixelAt(display, x, row), PixelAt(previous, x, row), weight,
                               PixelAt(work, x, row), row_bytes);
  }
}

void CrossFade(const Picture& a, const Picture& b, int weight, Picture& out) {
  // The kernel weights its second input, so b goes first and a second. With weight 64, a = 200 and
  // b = 100 give (200 * 64 + 100 * 192) / 256 = 125.
  ActiveKernels().cross_fade(b.pixels.data(), a.pixels.data(), weight, out.pixels.data(),
                             CommonBytes({&a, &b, &out}));
}

void ScaleBrightness(const Picture& in, Picture& out, int weight) {
  ActiveKernels().scale_brightness(in.pixels.data(), weight, out.pixels.data(),
                                   CommonBytes({&in, &out}));
}

void AddSaturate(Picture& sum, const Picture& step) {
  ActiveKernels().add_saturate(sum.pixels.data(), step.pixels.data(), CommonBytes({&sum, &step}));
}

void MaskCrossFade(const Picture& previous, const Picture& display, const Picture& mask,
                   Picture& work) {
  ActiveKernels().masked_blend(previous.pixels.data(), display.pixels.data(), mask.pixels.data(),
                               work.pixels.data(),
                               CommonBytes({&previous, &display, &mask, &work}));
}

void MaskedBlitAt(Picture& dest, const Picture& picture, int y, int x, const Picture& mask) {
  if (mask.width < picture.width || mask.height < picture.height) return;
  const ClippedSpan columns = ClipStart(x, picture.width);
  const ClippedSpan rows = ClipStart(y, picture.height);
  // A draw row equal to the destination height passes this test but is cut to
  // no rows below, so it draws nothing as well.
  if (columns.to >= dest.width || rows.to > dest.height || columns.length < 1 || rows.length < 1) {
    return;
  }
  const std::int64_t width = std::min(columns.length, dest.width - columns.to);
  const std::int64_t height = std::min(rows.length, dest.height - rows.to);

  // Whole runs of 8 pixels are 3 groups of 8 bytes each.
  const std::size_t packed_bytes = static_cast<std::size_t>(width / 8) * 8 * kBytesPerPixel;
  // A visible width of 15 makes one run of 24 bytes for the kernel and leaves 7 pixels, 21 bytes,
  // for the tail.
  const std::size_t tail_bytes = static_cast<std::size_t>(width % 8) * kBytesPerPixel;
  const PixelKernels& kernels = ActiveKernels();
  for (std::int64_t row = 0; row < height; ++row) {
    std::uint8_t* d = PixelAt(dest, columns.to, rows.to + row);
    const std::uint8_t* s = PixelAt(picture, columns.from, rows.from + row);
    const std::uint8_t* m = PixelAt(mask, columns.from, rows.from + row);
    // Passing d as both input and output blends in place, which the kernels allow for identical
    // pointers.
    kernels.masked_blend(d, s, m, d, packed_bytes);
    // The tail adds the source without scaling it by the mask: d = 100, s = 80, m = 255 gives 80
    // here, where the kernel gives 79.
    scalar::RowTailBlend(d + packed_bytes, s + packed_bytes, m + packed_bytes, d + packed_bytes,
                         tail_bytes);
  }
}

bool SpriteSideBySide(Picture& dest, int x, const Picture& sprite, int y) {
  // An odd width rounds down: 101 gives halves of 50, the mask starts at column 50 and column 100
  // is never read.
  const std::int64_t half_width = sprite.width / 2;
  if (x < 0 || y < 0 || x + half_width > dest.width ||
      std::int64_t{y} + sprite.height > dest.height) {
    return false;
  }
  // Rounds down to whole groups: a half width of 50 is 150 bytes, of which 144 are blended and the
  // last 6 keep the old dest bytes.
  const std::size_t bytes = static_cast<std::size_t>(kBytesPerPixel * half_width) / 8 * 8;
  const PixelKernels& kernels = ActiveKernels();
  for (int row = 0; row < sprite.height; ++row) {
    std::uint8_t* d = PixelAt(dest, x, y + row);
    kernels.masked_blend(d, PixelAt(sprite, 0, row), PixelAt(sprite, half_width, row), d, bytes);
  }
  return true;
}

bool SpriteStacked(Picture& dest, int x, const Picture& sprite, int y) {
  const int half_height = sprite.height / 2;
  if (x < 0 || y < 0 || std::int64_t{x} + sprite.width > dest.width ||
      std::int64_t{y} + half_height > dest.height) {
    return false;
  }
  const std::size_t bytes = static_cast<std::size_t>(kBytesPerPixel * sprite.width) / 8 * 8;
  const PixelKernels& kernels = ActiveKernels();
  // The mask row lies half_height rows below its image row. With a height of 61, image rows 0 to
  // 29 pair with mask rows 30 to 59, and row 60 is unused.
  for (int row = 0; row < half_height; ++row) {
    std::uint8_t* d = PixelAt(dest, x, y + row);
    kernels.masked_blend(d, PixelAt(sprite, 0, row), PixelAt(sprite, 0, half_height + row), d,
                         bytes);
  }
  return true;
}

}  // namespace vrd::render
