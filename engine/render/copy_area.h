// Copying a rectangle from one picture to another.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/render/picture.h"

namespace vrd::render {

// Copies the `width` x `height` area at (from_x, from_y) of `from` to
// (to_x, to_y) of `to`, clipped to both pictures. They must be distinct.
inline void CopyArea(const Picture& from, int from_x, int from_y, Picture& to, int to_x, int to_y,
                     int width, int height) {
  const int skip_x = std::max({0, -from_x, -to_x});
  const int skip_y = std::max({0, -from_y, -to_y});
  from_x += skip_x;
  to_x += skip_x;
  from_y += skip_y;
  to_y += skip_y;
  width = std::min({width - skip_x, from.width - from_x, to.width - to_x});
  height = std::min({height - skip_y, from.height - from_y, to.height - to_y});
  if (width <= 0 || height <= 0) return;
  for (int row = 0; row < height; ++row) {
    std::memcpy(to.Row(to_y + row) + 3 * static_cast<std::size_t>(to_x),
                from.Row(from_y + row) + 3 * static_cast<std::size_t>(from_x),
                3 * static_cast<std::size_t>(width));
  }
}

}  // namespace vrd::render
