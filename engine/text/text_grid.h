// The page's character grid: 20 rows of 100 bytes.
#pragma once

#include <array>
#include <cstdint>

namespace vrd::text {

inline constexpr int kGridRows = 20;
inline constexpr int kGridBytes = 100;
using TextGrid = std::array<std::array<std::uint8_t, kGridBytes>, kGridRows>;

}  // namespace vrd::text
