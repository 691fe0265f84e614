#include "engine/render/shape_fill.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace vrd::render {
namespace {

// Smallest integer not below numerator / denominator (denominator > 0).
std::int64_t CeilDiv(std::int64_t numerator, std::int64_t denominator) {
  const std::int64_t quotient = numerator / denominator;
  return quotient * denominator < numerator ? quotient + 1 : quotient;
}

// Sets pixels [from, to) of row y to the grey level, clipped to the picture.
void FillSpan(Picture& picture, int y, std::int64_t from, std::int64_t to, std::uint8_t level) {
  from = std::max<std::int64_t>(from, 0);
  to = std::min<std::int64_t>(to, picture.width);
  if (y < 0 || y >= picture.height || from >= to) return;
  std::memset(picture.Row(y) + 3 * from, level, static_cast<std::size_t>(3 * (to - from)));
}

}  // namespace

void FillPolygon(Picture& picture, std::span<const Point> vertices, std::uint8_t level) {
  if (vertices.size() < 3) return;
  int top = vertices[0].y;
  int bottom = vertices[0].y;
  for (const Point& vertex : vertices) {
    top = std::min(top, vertex.y);
    bottom = std::max(bottom, vertex.y);
  }
  top = std::max(top, 0);
  bottom = std::min(bottom, picture.height);
  std::vector<std::int64_t> crossings;
  crossings.reserve(vertices.size());
  for (int y = top; y < bottom; ++y) {
    crossings.clear();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      Point from = vertices[i];
      Point to = vertices[(i + 1) % vertices.size()];
      if (from.y == to.y) continue;
      if (from.y > to.y) std::swap(from, to);
      // The upper end belongs to the edge, the lower end does not, so a
      // vertex shared by two edges is counted once.
      if (y < from.y || y >= to.y) continue;
      // A pixel x is inside from the crossing on (x >= crossing), so only the
      // crossing's ceiling matters.
      const std::int64_t run = static_cast<std::int64_t>(y - from.y) * (to.x - from.x);
      crossings.push_back(from.x + CeilDiv(run, to.y - from.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      FillSpan(picture, y, crossings[i], crossings[i + 1], level);
    }
  }
}

void FillEllipse(Picture& picture, int left, int top, int right, int bottom, std::uint8_t level) {
  const std::int64_t width = static_cast<std::int64_t>(right) - left;
  const std::int64_t height = static_cast<std::int64_t>(bottom) - top;
  if (width <= 0 || height <= 0) return;
  // In doubled coordinates from the centre, pixel i of the box has its centre
  // at 2i + 1 - size; it is inside when dx^2 h^2 + dy^2 w^2 <= w^2 h^2.
  const std::int64_t first_row = std::max<std::int64_t>(top, 0);
  const std::int64_t last_row = std::min<std::int64_t>(bottom, picture.height);
  for (std::int64_t y = first_row; y < last_row; ++y) {
    const std::int64_t dy = 2 * (y - top) + 1 - height;
    const std::int64_t room = width * width * (height * height - dy * dy);
    if (room < 0) continue;
    auto inside = [&](std::int64_t i) {
      const std::int64_t dx = 2 * i + 1 - width;
      return dx * dx * height * height <= room;
    };
    // The first inside pixel from the left; the row is symmetric about the centre.
    const double reach = std::sqrt(static_cast<double>(room)) / static_cast<double>(height);
    std::int64_t first = std::clamp<std::int64_t>(
        static_cast<std::int64_t>(std::ceil((static_cast<double>(width - 1) - reach) / 2.0)), 0,
        width);
    while (first > 0 && inside(first - 1)) --first;
    while (first < width && !inside(first)) ++first;
    if (2 * first >= width) continue;
    FillSpan(picture, static_cast<int>(y), left + first, right - first, level);
  }
}

}  // namespace vrd::render
