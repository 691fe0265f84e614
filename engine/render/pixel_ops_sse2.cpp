// SSE2 byte kernels, 16 bytes per step.
//
// Each 16-bit lane holds two bytes that are blended separately: the even byte
// (the lane's low half) and the odd byte (its high half). Masking and shifting
// the halves in place avoids unpacking to words and packing back. Shifting a
// byte x into the high half and taking the high word of (x << 8) * y gives
// floor(x * y / 256) exactly, the truncating division the blends ask for.
#include <emmintrin.h>

#include "engine/render/pixel_ops_kernels.h"
#include "engine/render/pixel_ops_scalar.h"

namespace vrd::render {
namespace {

__m128i Load16(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
void Store16(std::uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
__m128i Load8(const std::uint8_t* p) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}
void Store8(std::uint8_t* p, __m128i v) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
}

__m128i LowBytes() {
  return _mm_set1_epi16(0x00FF);
}
__m128i HighBytes() {
  return _mm_set1_epi16(static_cast<short>(0xFF00));
}

__m128i MaskedBlend16(__m128i dst, __m128i src, __m128i mask) {
  const __m128i inverse = _mm_xor_si128(mask, _mm_set1_epi8(-1));  // 255 - m
  const __m128i kept_even =
      _mm_mulhi_epu16(_mm_slli_epi16(dst, 8), _mm_and_si128(inverse, LowBytes()));
  const __m128i laid_even =
      _mm_mulhi_epu16(_mm_slli_epi16(src, 8), _mm_and_si128(mask, LowBytes()));
  const __m128i kept_odd =
      _mm_mulhi_epu16(_mm_and_si128(dst, HighBytes()), _mm_srli_epi16(inverse, 8));
  const __m128i laid_odd =
      _mm_mulhi_epu16(_mm_and_si128(src, HighBytes()), _mm_srli_epi16(mask, 8));
  // Both sums are at most 254 for any byte inputs, so the cap at 255 never
  // applies and each sum stays within its byte.
  const __m128i even = _mm_add_epi16(kept_even, laid_even);
  const __m128i odd = _mm_add_epi16(kept_odd, laid_odd);
  return _mm_or_si128(even, _mm_slli_epi16(odd, 8));
}

// weight_a + weight_b = 256, so each word sum is at most 255 * 256 and its high
// byte is the result.
__m128i CrossFade16(__m128i a, __m128i b, __m128i weight_a, __m128i weight_b) {
  const __m128i even = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(a, LowBytes()), weight_a),
                                     _mm_mullo_epi16(_mm_and_si128(b, LowBytes()), weight_b));
  const __m128i odd = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(a, 8), weight_a),
                                    _mm_mullo_epi16(_mm_srli_epi16(b, 8), weight_b));
  return _mm_or_si128(_mm_srli_epi16(even, 8), _mm_and_si128(odd, HighBytes()));
}

__m128i ScaleBrightness16(__m128i in, __m128i weight) {
  const __m128i even = _mm_mulhi_epu16(_mm_slli_epi16(in, 8), weight);
  const __m128i odd = _mm_mullo_epi16(_mm_srli_epi16(in, 8), weight);
  return _mm_or_si128(even, _mm_and_si128(odd, HighBytes()));
}

void MaskedBlend(const std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* mask,
                 std::uint8_t* out, std::size_t byte_count) {
  std::size_t i = 0;
  for (; i + 16 <= byte_count; i += 16) {
    Store16(out + i, MaskedBlend16(Load16(dst + i), Load16(src + i), Load16(mask + i)));
  }
  if (i + 8 <= byte_count) {
    Store8(out + i, MaskedBlend16(Load8(dst + i), Load8(src + i), Load8(mask + i)));
    i += 8;
  }
  scalar::MaskedBlend(dst + i, src + i, mask + i, out + i, byte_count - i);
}

void CrossFade(const std::uint8_t* a, const std::uint8_t* b, int weight, std::uint8_t* out,
               std::size_t byte_count) {
  const __m128i weight_a = _mm_set1_epi16(static_cast<short>(256 - weight));
  const __m128i weight_b = _mm_set1_epi16(static_cast<short>(weight));
  std::size_t i = 0;
  for (; i + 16 <= byte_count; i += 16) {
    Store16(out + i, CrossFade16(Load16(a + i), Load16(b + i), weight_a, weight_b));
  }
  if (i + 8 <= byte_count) {
    Store8(out + i, CrossFade16(Load8(a + i), Load8(b + i), weight_a, weight_b));
    i += 8;
  }
  scalar::CrossFade(a + i, b + i, weight, out + i, byte_count - i);
}

void ScaleBrightness(const std::uint8_t* in, int weight, std::uint8_t* out,
                     std::size_t byte_count) {
  const __m128i weight_words = _mm_set1_epi16(static_cast<short>(weight));
  std::size_t i = 0;
  for (; i + 16 <= byte_count; i += 16) {
    Store16(out + i, ScaleBrightness16(Load16(in + i), weight_words));
  }
  if (i + 8 <= byte_count) {
    Store8(out + i, ScaleBrightness16(Load8(in + i), weight_words));
    i += 8;
  }
  scalar::ScaleBrightness(in + i, weight, out + i, byte_count - i);
}

void AddSaturate(std::uint8_t* sum, const std::uint8_t* step, std::size_t byte_count) {
  std::size_t i = 0;
  for (; i + 16 <= byte_count; i += 16) {
    Store16(sum + i, _mm_adds_epu8(Load16(sum + i), Load16(step + i)));
  }
  if (i + 8 <= byte_count) {
    Store8(sum + i, _mm_adds_epu8(Load8(sum + i), Load8(step + i)));
    i += 8;
  }
  scalar::AddSaturate(sum + i, step + i, byte_count - i);
}

}  // namespace

const PixelKernels& Sse2Kernels() {
  static constexpr PixelKernels kTable{"sse2", MaskedBlend, CrossFade, ScaleBrightness,
                                       AddSaturate};
  return kTable;
}

}  // namespace vrd::render
