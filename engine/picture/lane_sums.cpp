#include "engine/picture/lane_sums.h"

#include <tmmintrin.h>

namespace vrd::archive {
namespace {

// Sixteen bytes at a time: within a block, shifted adds by 3, 6 and 12 bytes
// sum each lane; then the sums carried in are added. Sixteen is one more than
// a multiple of three, so the block's last three bytes, repeated, are the
// carries of the next block in its own lane order. The only work one block
// waits for from the one before is that add and one shuffle.
__attribute__((target("ssse3"))) std::size_t ApplyBlocks(std::uint8_t* bytes, std::size_t size,
                                                         std::array<std::uint8_t, 3>& lanes) {
  alignas(16) std::uint8_t pattern[16];
  for (int k = 0; k < 16; ++k) pattern[k] = lanes[k % 3];
  __m128i carry = _mm_load_si128(reinterpret_cast<const __m128i*>(pattern));
  const __m128i last_three =
      _mm_setr_epi8(13, 14, 15, 13, 14, 15, 13, 14, 15, 13, 14, 15, 13, 14, 15, 13);
  std::size_t k = 0;
  for (; k + 16 <= size; k += 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + k));
    block = _mm_add_epi8(block, _mm_slli_si128(block, 3));
    block = _mm_add_epi8(block, _mm_slli_si128(block, 6));
    block = _mm_add_epi8(block, _mm_slli_si128(block, 12));
    const __m128i sums = _mm_add_epi8(block, carry);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + k), sums);
    carry = _mm_shuffle_epi8(sums, last_three);
  }
  _mm_store_si128(reinterpret_cast<__m128i*>(pattern), carry);
  lanes = {pattern[0], pattern[1], pattern[2]};
  return k;
}

bool HasSsse3() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3");
}

}  // namespace

void LaneSums::Apply(std::uint8_t* bytes, std::size_t size) {
  static const bool fast = HasSsse3();
  std::size_t done = 0;
  if (fast) done = ApplyBlocks(bytes, size, lanes_);
  ApplyScalar(bytes + done, size - done);
}

void LaneSums::ApplyScalar(std::uint8_t* bytes, std::size_t size) {
  for (std::size_t k = 0; k < size; ++k) {
    bytes[k] = static_cast<std::uint8_t>(bytes[k] + lanes_[0]);
    lanes_ = {lanes_[1], lanes_[2], bytes[k]};
  }
}

void UndoDifferences(std::uint8_t* bytes, std::size_t size) {
  LaneSums lanes;
  lanes.Apply(bytes, size);
}

}  // namespace vrd::archive
