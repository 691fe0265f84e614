/*
 * Computes each blend in plain integer arithmetic, keeping nothing between calls. Four of the
 * functions fill the table that ScalarKernels returns, and the SSE2 kernels also call them for the
 * last bytes of a run, so changed arithmetic here must be matched there or a run would end
 * differently from how it began. RowTailBlend is outside the table, and MaskedBlitAt calls it
 * directly.
 */
#include "engine/render/pixel_ops_scalar.h"

#include <algorithm>

#include "engine/render/pixel_ops_kernels.h"

namespace vrd::render::scalar {

// Dividing by 256 rather than 255 and truncating is deliberate: it is the look
// of the game (a fully opaque pixel comes out one level below its source).
void MaskedBlend(const std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* mask,
                 std::uint8_t* out, std::size_t byte_count) {
  for (std::size_t i = 0; i < byte_count; ++i) {
    const int opacity = mask[i];
    // Each product is truncated separately: dst and src 255 with mask 128 give 126 + 127 = 253,
    // while dividing the sum once would give 254.
    const int kept = dst[i] * (255 - opacity) / 256;
    const int laid = src[i] * opacity / 256;
    out[i] = static_cast<std::uint8_t>(std::min(255, kept + laid));
  }
}

void CrossFade(const std::uint8_t* a, const std::uint8_t* b, int weight, std::uint8_t* out,
               std::size_t byte_count) {
  for (std::size_t i = 0; i < byte_count; ++i) {
    out[i] = static_cast<std::uint8_t>((b[i] * weight + a[i] * (256 - weight)) / 256);
  }
}

void ScaleBrightness(const std::uint8_t* in, int weight, std::uint8_t* out,
                     std::size_t byte_count) {
  for (std::size_t i = 0; i < byte_count; ++i) {
    out[i] = static_cast<std::uint8_t>((in[i] * weight) >> 8);
  }
}

void AddSaturate(std::uint8_t* sum, const std::uint8_t* step, std::size_t byte_count) {
  for (std::size_t i = 0; i < byte_count; ++i) {
    sum[i] = static_cast<std::uint8_t>(std::min(255, sum[i] + step[i]));
  }
}

void RowTailBlend(const std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* mask,
                  std::uint8_t* out, std::size_t byte_count) {
  for (std::size_t i = 0; i < byte_count; ++i) {
    // Stops at 0 where the mask exceeds dst, so the source is never darkened.
    const int uncovered = std::max(0, dst[i] - mask[i]);
    out[i] = static_cast<std::uint8_t>(std::min(255, uncovered + src[i]));
  }
}

}  // namespace vrd::render::scalar

namespace vrd::render {

const PixelKernels& ScalarKernels() {
  static constexpr PixelKernels kTable{"scalar", scalar::MaskedBlend, scalar::CrossFade,
                                       scalar::ScaleBrightness, scalar::AddSaturate};
  return kTable;
}

}  // namespace vrd::render
