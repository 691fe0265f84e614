// Baseline JPEG encoding through libjpeg-turbo, for animation frames given as
// PNG and for fixtures that need a JPEG of a known picture.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/picture.h"

namespace vrd::tool {

inline constexpr int kDefaultJpegQuality = 90;

// Rows 0..height-1 of blue, green, red pixels (or one grey byte a pixel),
// each from `row(y)`. An empty size gives an empty result.
std::vector<std::uint8_t> EncodeJpegRows(int width, int height, bool grey, int quality,
                                         const std::function<const std::uint8_t*(int)>& row);

// Never fails for a picture of at least one pixel; an empty picture gives an
// empty result.
std::vector<std::uint8_t> EncodeJpeg(const render::Picture& picture,
                                     int quality = kDefaultJpegQuality);

}  // namespace vrd::tool
