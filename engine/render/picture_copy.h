// Copying rectangles between pictures of any size, clipped to both.
#pragma once

#include <cstdint>

#include "engine/render/picture.h"

namespace vrd::render {

// Copies the rectangle (sx, sy, width, height) of `source` into `target` at
// (x, y), clipped to both pictures; with `skip_cyan`, pixels of the key colour
// (blue 255, green 255, red 0) are left out. Script values reach here
// unchecked, so the arithmetic is done in 64 bits.
void CopyArea(const Picture& source, std::int64_t sx, std::int64_t sy, std::int64_t width,
              std::int64_t height, Picture& target, std::int64_t x, std::int64_t y,
              bool skip_cyan = false);

// The whole of `source` into `target` at (x, y), clipped.
inline void CopyWhole(const Picture& source, Picture& target, std::int64_t x, std::int64_t y) {
  CopyArea(source, 0, 0, source.width, source.height, target, x, y);
}

}  // namespace vrd::render
