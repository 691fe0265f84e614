// The eight text colours a colour index selects (only its low three bits count).
#pragma once

#include <array>
#include <cstdint>

namespace vrd::text {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

inline constexpr std::array<Rgb, 8> kTextPalette{{
    {255, 255, 255},
    {0, 128, 0},
    {255, 0, 0},
    {128, 0, 128},
    {255, 255, 0},
    {0, 0, 255},
    {0, 255, 255},
    {192, 192, 192},
}};

constexpr Rgb PaletteColour(int index) {
  return kTextPalette[static_cast<unsigned>(index) & 7u];
}

}  // namespace vrd::text
