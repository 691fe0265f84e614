// AVX2 byte kernels, 32 bytes per step; the last 0..31 bytes of a run go to the
// SSE2 kernels. The lane arithmetic is that of the SSE2 kernels, twice as wide.
//
// This file alone is compiled for AVX2. It includes no header with inline or
// template code that another file could share, so no AVX2 instruction can leak
// into code that runs on processors without it.
#include <immintrin.h>

#include "engine/render/pixel_ops_kernels.h"

namespace vrd::render {
namespace {

__m256i Load32(const std::uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
void Store32(std::uint8_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

__m256i LowBytes() {
  return _mm256_set1_epi16(0x00FF);
}
__m256i HighBytes() {
  return _mm256_set1_epi16(static_cast<short>(0xFF00));
}

__m256i MaskedBlend32(__m256i dst, __m256i src, __m256i mask) {
  const __m256i inverse = _mm256_xor_si256(mask, _mm256_set1_epi8(-1));  // 255 - m
  const __m256i kept_even =
      _mm256_mulhi_epu16(_mm256_slli_epi16(dst, 8), _mm256_and_si256(inverse, LowBytes()));
  const __m256i laid_even =
      _mm256_mulhi_epu16(_mm256_slli_epi16(src, 8), _mm256_and_si256(mask, LowBytes()));
  const __m256i kept_odd =
      _mm256_mulhi_epu16(_mm256_and_si256(dst, HighBytes()), _mm256_srli_epi16(inverse, 8));
  const __m256i laid_odd =
      _mm256_mulhi_epu16(_mm256_and_si256(src, HighBytes()), _mm256_srli_epi16(mask, 8));
  // Both sums are at most 254, so the cap at 255 never applies.
  const __m256i even = _mm256_add_epi16(kept_even, laid_even);
  const __m256i odd = _mm256_add_epi16(kept_odd, laid_odd);
  return _mm256_or_si256(even, _mm256_slli_epi16(odd, 8));
}

// For 1 <= w <= 255 both weights fit unsigned bytes, and with the pixels
// biased to signed bytes (p - 128) one multiply-add per byte pair gives
// (256 - w)(a - 128) + w(b - 128) = exact sum - 32768, which spans exactly the
// signed word range, so nothing saturates. Its floor division by 256 plus 128
// is the result.
__m256i CrossFade32(__m256i a, __m256i b, __m256i weight_pairs) {
  const __m256i bias = _mm256_set1_epi8(-128);
  const __m256i a_signed = _mm256_xor_si256(a, bias);
  const __m256i b_signed = _mm256_xor_si256(b, bias);
  const __m256i low = _mm256_maddubs_epi16(weight_pairs, _mm256_unpacklo_epi8(a_signed, b_signed));
  const __m256i high = _mm256_maddubs_epi16(weight_pairs, _mm256_unpackhi_epi8(a_signed, b_signed));
  const __m256i quotients =
      _mm256_packs_epi16(_mm256_srai_epi16(low, 8), _mm256_srai_epi16(high, 8));
  return _mm256_xor_si256(quotients, bias);
}

__m256i ScaleBrightness32(__m256i in, __m256i weight) {
  const __m256i even = _mm256_mulhi_epu16(_mm256_slli_epi16(in, 8), weight);
  const __m256i odd = _mm256_mullo_epi16(_mm256_srli_epi16(in, 8), weight);
  return _mm256_or_si256(even, _mm256_and_si256(odd, HighBytes()));
}

void MaskedBlend(const std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* mask,
                 std::uint8_t* out, std::size_t byte_count) {
  std::size_t i = 0;
  for (; i + 32 <= byte_count; i += 32) {
    Store32(out + i, MaskedBlend32(Load32(dst + i), Load32(src + i), Load32(mask + i)));
  }
  Sse2Kernels().masked_blend(dst + i, src + i, mask + i, out + i, byte_count - i);
}

void Copy(const std::uint8_t* from, std::uint8_t* out, std::size_t byte_count) {
  std::size_t i = 0;
  for (; i + 32 <= byte_count; i += 32) Store32(out + i, Load32(from + i));
  for (; i < byte_count; ++i) out[i] = from[i];
}

void CrossFade(const std::uint8_t* a, const std::uint8_t* b, int weight, std::uint8_t* out,
               std::size_t byte_count) {
  // The two ends of a fade are plain copies. Weights outside 0..256 (which
  // the engine never passes) do not fit the byte pairs: they get the SSE2
  // arithmetic.
  if (weight == 0) return Copy(a, out, byte_count);
  if (weight == 256) return Copy(b, out, byte_count);
  if (weight < 0 || weight > 256) return Sse2Kernels().cross_fade(a, b, weight, out, byte_count);
  const __m256i weight_pairs = _mm256_set1_epi16(static_cast<short>((256 - weight) | weight << 8));
  std::size_t i = 0;
  for (; i + 32 <= byte_count; i += 32) {
    Store32(out + i, CrossFade32(Load32(a + i), Load32(b + i), weight_pairs));
  }
  Sse2Kernels().cross_fade(a + i, b + i, weight, out + i, byte_count - i);
}

void ScaleBrightness(const std::uint8_t* in, int weight, std::uint8_t* out,
                     std::size_t byte_count) {
  const __m256i weight_words = _mm256_set1_epi16(static_cast<short>(weight));
  std::size_t i = 0;
  for (; i + 32 <= byte_count; i += 32) {
    Store32(out + i, ScaleBrightness32(Load32(in + i), weight_words));
  }
  Sse2Kernels().scale_brightness(in + i, weight, out + i, byte_count - i);
}

void AddSaturate(std::uint8_t* sum, const std::uint8_t* step, std::size_t byte_count) {
  std::size_t i = 0;
  for (; i + 32 <= byte_count; i += 32) {
    Store32(sum + i, _mm256_adds_epu8(Load32(sum + i), Load32(step + i)));
  }
  Sse2Kernels().add_saturate(sum + i, step + i, byte_count - i);
}

}  // namespace

const PixelKernels& Avx2Kernels() {
  static constexpr PixelKernels kTable{"avx2", MaskedBlend, CrossFade, ScaleBrightness,
                                       AddSaturate};
  return kTable;
}

}  // namespace vrd::render
