// Reference byte kernels, one byte at a time, written the way the blend rules
// read. The vector kernels must produce exactly the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vrd::render::scalar {

void MaskedBlend(const std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* mask,
                 std::uint8_t* out, std::size_t byte_count);
void CrossFade(const std::uint8_t* a, const std::uint8_t* b, int weight, std::uint8_t* out,
               std::size_t byte_count);
void ScaleBrightness(const std::uint8_t* in, int weight, std::uint8_t* out, std::size_t byte_count);
void AddSaturate(std::uint8_t* sum, const std::uint8_t* step, std::size_t byte_count);

// The blend for the last (up to 7) pixels of each row of a placed picture: the
// source counts as already multiplied by its mask, so
// out = min(255, max(0, dst - m) + src). Same aliasing rules as the kernels.
void RowTailBlend(const std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* mask,
                  std::uint8_t* out, std::size_t byte_count);

}  // namespace vrd::render::scalar
