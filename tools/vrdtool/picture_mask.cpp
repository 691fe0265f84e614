/*
 * Derives a mask's name and pixels from a slot picture's name and alpha channel, and blackens
 * colour the mask hides.
 */
#include "tools/vrdtool/picture_mask.h"

#include <algorithm>

namespace vrd::tool {

std::optional<std::string> MaskNameFor(std::string_view picture_name) {
  if (picture_name.empty() || (picture_name[0] != 'B' && picture_name[0] != 'b')) {
    return std::nullopt;
  }
  return "M" + std::string(picture_name.substr(1));
}

render::Picture MaskFromAlpha(int width, int height, std::span<const std::uint8_t> alpha) {
  render::Picture mask;
  mask.Resize(width, height);
  // Ends with the shorter buffer and writes whole pixels only: with 6 colour bytes, i = 1 needs
  // index 5 and passes, i = 2 needs index 8 and stops.
  for (std::size_t i = 0; i < alpha.size() && i * 3 + 2 < mask.pixels.size(); ++i) {
    std::fill_n(&mask.pixels[i * 3], 3, alpha[i]);
  }
  return mask;
}

void ClearTransparentColour(render::Picture& colour, std::span<const std::uint8_t> alpha) {
  for (std::size_t i = 0; i < alpha.size() && i * 3 + 2 < colour.pixels.size(); ++i) {
    if (alpha[i] == 0) std::fill_n(&colour.pixels[i * 3], 3, 0);
  }
}

// An empty span counts as opaque, which suits PNGs read without alpha.
bool IsOpaque(std::span<const std::uint8_t> alpha) {
  return std::all_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a == 255; });
}

}  // namespace vrd::tool
