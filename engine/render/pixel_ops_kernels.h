// The byte kernels behind the pixel operations: one table of function pointers
// per instruction set, and the choice of the table this processor runs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vrd::render {

// Every kernel handles exactly `byte_count` bytes of each run it is given, for
// any count (0 included, no multiple of a vector width needed), and touches no
// byte outside them. `out` may be the very same pointer as any input; any other
// overlap between an output and an input is not allowed.
struct PixelKernels {
  const char* name;
  // out = min(255, floor(dst * (255 - m) / 256) + floor(src * m / 256)), m = mask byte.
  void (*masked_blend)(const std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* mask,
                       std::uint8_t* out, std::size_t byte_count);
  // out = floor((b * weight + a * (256 - weight)) / 256); weight in 0..256.
  void (*cross_fade)(const std::uint8_t* a, const std::uint8_t* b, int weight, std::uint8_t* out,
                     std::size_t byte_count);
  // out = (in * weight) >> 8; weight in 0..256.
  void (*scale_brightness)(const std::uint8_t* in, int weight, std::uint8_t* out,
                           std::size_t byte_count);
  // sum = min(255, sum + step).
  void (*add_saturate)(std::uint8_t* sum, const std::uint8_t* step, std::size_t byte_count);
};

// Plain one-byte-at-a-time code: the reference every other table must equal.
const PixelKernels& ScalarKernels();
// 16 bytes per step; every x86-64 processor has SSE2.
const PixelKernels& Sse2Kernels();
// 32 bytes per step. Only call its kernels when CpuHasAvx2().
const PixelKernels& Avx2Kernels();
bool CpuHasAvx2();

// The fastest table this processor runs, chosen on the first call.
const PixelKernels& ActiveKernels();

}  // namespace vrd::render
