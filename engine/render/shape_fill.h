// Solid grey shapes for the transition masks, filled without an outline and
// with the coverage of the classic 2-D graphics interface: a pixel belongs to a
// polygon when its integer coordinate lies inside it, left and top edges
// included, right and bottom edges excluded; an ellipse fills the pixels of its
// bounding box whose centres lie inside the inscribed ellipse, the box's right
// column and bottom row excluded.
#pragma once

#include <cstdint>
#include <span>

#include "engine/render/picture.h"

namespace vrd::render {

struct Point {
  int x = 0;
  int y = 0;
};

// Fills the polygon (closed from the last vertex back to the first) with the
// grey `level` in all three bytes, by the even-odd rule. Clipped to the picture.
void FillPolygon(Picture& picture, std::span<const Point> vertices, std::uint8_t level);

// Fills the ellipse inscribed in the box [left, right) x [top, bottom).
void FillEllipse(Picture& picture, int left, int top, int right, int bottom, std::uint8_t level);

}  // namespace vrd::render
