/*
 * Turns circles, ellipses, polygons and strokes into grids of anti-aliased coverage, then moves,
 * blurs and combines those grids. A shape first gets half-open pixel bounds, then its cells are
 * filled either from a signed distance at the pixel centre or, for polygons, by summing edge
 * crossings along each row. Reads through At give zero outside a mask's bounds, which lets the
 * combining functions work on masks of different sizes and positions. Bounds decide what can be
 * stored: Blurred and Unite make larger ones, while Accumulate and Subtract keep those of their
 * first mask.
 */
#include "demo/art/mask.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vrd::demo_art {
namespace {

// Nothing in the demo art is larger than this; it keeps a wild coordinate from allocating a
// huge mask.
constexpr int kCoordinateLimit = 4096;

// Lower edges are floored and upper edges get one more pixel because x1 and y1 are exclusive: a
// span from 2.3 to 5.7 becomes 2 to 6, which covers pixels 2 to 5.
PixelBounds BoundsAround(float x0, float y0, float x1, float y1) {
  auto clamp = [](float v) {
    return std::clamp(static_cast<int>(std::floor(v)), -kCoordinateLimit, kCoordinateLimit);
  };
  return {clamp(x0), clamp(y0), clamp(x1) + 1, clamp(y1) + 1};
}

// For rectangles that do not meet, the result has its end before its start. Loops over it run zero
// times, but a caller that allocates from it has to test for empty first, as Intersect does.
PixelBounds Overlap(const PixelBounds& a, const PixelBounds& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// An empty operand is skipped so that its coordinates cannot stretch the result.
PixelBounds Cover(const PixelBounds& a, const PixelBounds& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Signed distance (negative inside) to coverage, anti-aliased over one pixel.
float CoverageFromDistance(float distance) {
  // An edge through the pixel centre gives 0.5; half a pixel further in gives 1 and half a pixel
  // further out gives 0.
  return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Samples the distance at pixel centres, hence the added 0.5. The bounds must leave room for the
// half-pixel falloff outside the shape, or its edge is cut off hard.
template <class DistanceFn>
Mask MaskFromDistance(PixelBounds bounds, DistanceFn distance) {
  Mask mask(bounds);
  for (int y = bounds.y0; y < bounds.y1; ++y) {
    for (int x = bounds.x0; x < bounds.x1; ++x) {
      mask.Cell(x, y) = CoverageFromDistance(distance(Vec2{x + 0.5f, y + 0.5f}));
    }
  }
  return mask;
}

// One horizontal box-blur pass of `radius` over rows of `width` values, in place.
void BoxBlurRows(std::vector<float>& values, int width, int height, int radius,
                 std::vector<float>& row) {
  // The divisor stays at the full window size even at the ends of a row, where outside values
  // count as zero, so coverage fades out there.
  const float scale = 1.0f / (2 * radius + 1);
  row.resize(width);
  for (int y = 0; y < height; ++y) {
    float* line = values.data() + static_cast<std::size_t>(y) * width;
    float sum = 0;
    for (int x = -radius; x <= radius; ++x) sum += (x >= 0 && x < width) ? line[x] : 0.0f;
    for (int x = 0; x < width; ++x) {
      // Results go to a separate row because the sliding sum still has to subtract original values
      // from the line. With radius 1, the values 0, 3, 0 become 1, 1, 1.
      row[x] = sum * scale;
      const int leaving = x - radius;
      const int entering = x + radius + 1;
      if (leaving >= 0) sum -= line[leaving];
      if (entering < width) sum += line[entering];
    }
    std::copy(row.begin(), row.end(), line);
  }
}

// Width and height describe the source, so the call that turns the data back passes them swapped.
// The two vectors must be different objects.
void Transpose(const std::vector<float>& from, int width, int height, std::vector<float>& to) {
  to.resize(from.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      to[static_cast<std::size_t>(x) * height + y] = from[static_cast<std::size_t>(y) * width + x];
    }
  }
}

}  // namespace

// Cells are stored row by row and start at zero, so a new mask covers nothing until it is filled.
Mask::Mask(PixelBounds bounds)
    : bounds_(bounds), coverage_(static_cast<std::size_t>(bounds.width()) * bounds.height()) {}

float Mask::At(int x, int y) const {
  if (x < bounds_.x0 || x >= bounds_.x1 || y < bounds_.y0 || y >= bounds_.y1) return 0.0f;
  return coverage_[static_cast<std::size_t>(y - bounds_.y0) * bounds_.width() + (x - bounds_.x0)];
}

// Only the bounds move; the coverage values are copied unchanged, so a shift costs no sharpness.
Mask Mask::Shifted(int dx, int dy) const {
  Mask shifted = *this;
  shifted.bounds_ = {bounds_.x0 + dx, bounds_.y0 + dy, bounds_.x1 + dx, bounds_.y1 + dy};
  return shifted;
}

// Three box passes in each direction come close to a Gaussian blur. Each pass spreads coverage by
// the radius, so the bounds grow by three times that on each side: radius 6 adds 18 pixels.
Mask Mask::Blurred(int radius) const {
  if (radius <= 0 || empty()) return *this;
  constexpr int kPasses = 3;
  const int grow = radius * kPasses;
  Mask blurred({bounds_.x0 - grow, bounds_.y0 - grow, bounds_.x1 + grow, bounds_.y1 + grow});
  const int width = blurred.bounds_.width();
  const int height = blurred.bounds_.height();
  for (int y = bounds_.y0; y < bounds_.y1; ++y) {
    for (int x = bounds_.x0; x < bounds_.x1; ++x) blurred.Cell(x, y) = At(x, y);
  }
  std::vector<float> row;
  std::vector<float> transposed;
  for (int pass = 0; pass < kPasses; ++pass)
    BoxBlurRows(blurred.coverage_, width, height, radius, row);
  // Columns are blurred as rows of the transposed data, which lets one row routine serve both
  // directions.
  Transpose(blurred.coverage_, width, height, transposed);
  for (int pass = 0; pass < kPasses; ++pass) BoxBlurRows(transposed, height, width, radius, row);
  Transpose(transposed, height, width, blurred.coverage_);
  return blurred;
}

Mask Mask::Scaled(float factor) const {
  Mask scaled = *this;
  for (float& c : scaled.coverage_) c *= factor;
  return scaled;
}

// The bounds never grow, so anything of the part outside them is dropped; the caller has to
// allocate enough room first. Two coverages of 0.5 give 0.75, and values within 0 to 1 stay there.
void Mask::Accumulate(const Mask& part) {
  const PixelBounds b = Overlap(bounds_, part.bounds());
  for (int y = b.y0; y < b.y1; ++y) {
    for (int x = b.x0; x < b.x1; ++x) {
      float& c = Cell(x, y);
      const float p = part.At(x, y);
      c = c + p - c * p;
    }
  }
}

Mask Intersect(const Mask& a, const Mask& b) {
  const PixelBounds bounds = Overlap(a.bounds(), b.bounds());
  // Leaves before a mask is allocated from inverted bounds.
  if (bounds.empty()) return Mask();
  Mask result(bounds);
  for (int y = bounds.y0; y < bounds.y1; ++y) {
    for (int x = bounds.x0; x < bounds.x1; ++x) result.Cell(x, y) = a.At(x, y) * b.At(x, y);
  }
  return result;
}

Mask Unite(const Mask& a, const Mask& b) {
  const PixelBounds bounds = Cover(a.bounds(), b.bounds());
  Mask result(bounds);
  for (int y = bounds.y0; y < bounds.y1; ++y) {
    for (int x = bounds.x0; x < bounds.x1; ++x) {
      const float ca = a.At(x, y);
      const float cb = b.At(x, y);
      // "Screen" union: two half-covered edges of touching shapes add up instead of leaving
      // a see-through seam.
      result.Cell(x, y) = ca + cb - ca * cb;
    }
  }
  return result;
}

// Where b has no pixels At returns 0, so a stays as it is. Subtracting a copy shifted up by 3
// therefore leaves a strip along the lower edges.
Mask Subtract(const Mask& a, const Mask& b) {
  Mask result = a;
  const PixelBounds& bounds = a.bounds();
  for (int y = bounds.y0; y < bounds.y1; ++y) {
    for (int x = bounds.x0; x < bounds.x1; ++x) result.Cell(x, y) *= 1.0f - b.At(x, y);
  }
  return result;
}

Mask CircleMask(Vec2 centre, float radius) {
  return MaskFromDistance(BoundsAround(centre.x - radius - 1, centre.y - radius - 1,
                                       centre.x + radius + 1, centre.y + radius + 1),
                          [&](Vec2 p) { return Length(p - centre) - radius; });
}

Mask EllipseMask(Vec2 centre, Vec2 radii, float rotation) {
  // The larger radius is used on both axes so that the ellipse fits at any rotation.
  const float reach = std::max(radii.x, radii.y) + 1;
  const float cos_r = std::cos(rotation);
  const float sin_r = std::sin(rotation);
  return MaskFromDistance(
      BoundsAround(centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach),
      [&](Vec2 p) {
        const Vec2 d = p - centre;
        // Turns the offset back by the rotation, into the ellipse's own axes. Both radii must be
        // non-zero, since they are divisors below.
        const Vec2 local{d.x * cos_r + d.y * sin_r, -d.x * sin_r + d.y * cos_r};
        // A cheap, close approximation of the distance to an ellipse: the implicit
        // function divided by its gradient length.
        const float k0 = Length({local.x / radii.x, local.y / radii.y});
        const float k1 = Length({local.x / (radii.x * radii.x), local.y / (radii.y * radii.y)});
        // At the centre both lengths vanish and the quotient would be 0 / 0, so the depth of the
        // centre is returned directly.
        if (k1 < 1e-6f) return -std::min(radii.x, radii.y);
        // With equal radii r this reduces to the exact circle distance, the offset's length minus
        // r.
        return k0 * (k0 - 1.0f) / k1;
      });
}

// The outline closes itself from the last point to the first and may run in either direction.
Mask PolygonMask(const std::vector<Vec2>& outline) {
  if (outline.size() < 3) return Mask();
  float min_x = std::numeric_limits<float>::max(), min_y = min_x;
  float max_x = std::numeric_limits<float>::lowest(), max_y = max_x;
  for (const Vec2& p : outline) {
    min_x = std::min(min_x, p.x);
    min_y = std::min(min_y, p.y);
    max_x = std::max(max_x, p.x);
    max_y = std::max(max_y, p.y);
  }
  const PixelBounds bounds = BoundsAround(min_x, min_y, max_x, max_y);
  Mask mask(bounds);
  const int width = bounds.width();
  // Each edge adds its signed crossing of every sub-row to a per-row difference array; a
  // running sum along the row then gives winding x coverage. The crossing is split between
  // the two pixels it falls between, which makes the horizontal coverage exact.
  constexpr int kSubRows = 16;
  constexpr float kSubRowWeight = 1.0f / kSubRows;
  // Two spare columns per row: a crossing clamped to the right border lands in cell `width` and
  // also writes to the one after it.
  std::vector<float> deltas(static_cast<std::size_t>(width + 2) * bounds.height(), 0.0f);
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Vec2 a = outline[i];
    const Vec2 b = outline[(i + 1) % outline.size()];
    // A horizontal edge crosses no sub-row, and its slope would divide by zero.
    if (a.y == b.y) continue;
    const float direction = b.y > a.y ? kSubRowWeight : -kSubRowWeight;
    const Vec2 top = a.y < b.y ? a : b;
    const Vec2 bottom = a.y < b.y ? b : a;
    const float slope = (bottom.x - top.x) / (bottom.y - top.y);
    // Sub-row centres at (row + (k + 0.5) / kSubRows) inside [top.y, bottom.y).
    const int first = static_cast<int>(std::ceil((top.y - bounds.y0) * kSubRows - 0.5f));
    // Both ends round the same way, so a vertex shared by two edges that continue downwards is
    // counted once; a double count would leak winding along the rest of the row. An edge from 0 to
    // 1 takes sub-rows 0 to 15.
    const int last = static_cast<int>(std::ceil((bottom.y - bounds.y0) * kSubRows - 0.5f));
    for (int sub = std::max(first, 0); sub < std::min(last, bounds.height() * kSubRows); ++sub) {
      const float y = bounds.y0 + (sub + 0.5f) / kSubRows;
      const float x =
          std::clamp(top.x + (y - top.y) * slope - bounds.x0, 0.0f, static_cast<float>(width));
      const int cell = static_cast<int>(x);
      const float fraction = x - cell;
      float* row = deltas.data() + static_cast<std::size_t>(sub / kSubRows) * (width + 2);
      // A crossing at 2.25 puts 0.75 of its weight in cell 2 and 0.25 in cell 3, so pixel 2 is
      // three quarters covered and those after it fully.
      row[cell] += direction * (1.0f - fraction);
      row[cell + 1] += direction * fraction;
    }
  }
  for (int y = 0; y < bounds.height(); ++y) {
    const float* row = deltas.data() + static_cast<std::size_t>(y) * (width + 2);
    float winding = 0;
    for (int x = 0; x < width; ++x) {
      winding += row[x];
      // The absolute value makes the outline's direction irrelevant, and the cap keeps areas wound
      // more than once at full coverage.
      mask.Cell(bounds.x0 + x, bounds.y0 + y) = std::min(std::abs(winding), 1.0f);
    }
  }
  return mask;
}

Mask RectMask(float x0, float y0, float x1, float y1) {
  return PolygonMask({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

Mask StrokeMask(const std::vector<Vec2>& points, float start_width, float end_width) {
  if (points.empty()) return Mask();
  if (points.size() == 1) return CircleMask(points[0], start_width / 2);
  std::vector<float> distance_along(points.size(), 0.0f);
  float min_x = points[0].x, max_x = points[0].x, min_y = points[0].y, max_y = points[0].y;
  for (std::size_t i = 1; i < points.size(); ++i) {
    distance_along[i] = distance_along[i - 1] + Length(points[i] - points[i - 1]);
    min_x = std::min(min_x, points[i].x);
    max_x = std::max(max_x, points[i].x);
    min_y = std::min(min_y, points[i].y);
    max_y = std::max(max_y, points[i].y);
  }
  // Keeps the division below valid when all the points coincide.
  const float total = std::max(distance_along.back(), 1e-3f);
  const float reach = std::max(start_width, end_width) / 2 + 1;
  const PixelBounds bounds =
      BoundsAround(min_x - reach, min_y - reach, max_x + reach, max_y + reach);
  // Each segment only updates the pixels near it, so a long thin stroke (a wire across the
  // picture) costs its length, not its bounding box times its segment count.
  std::vector<float> distance(static_cast<std::size_t>(bounds.width()) * bounds.height(),
                              std::numeric_limits<float>::max());
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec2 a = points[i];
    const Vec2 ab = points[i + 1] - a;
    // A repeated point gives a zero-length segment; the floor avoids dividing by zero.
    const float length_squared = std::max(Dot(ab, ab), 1e-6f);
    const PixelBounds near = Overlap(bounds, BoundsAround(std::min(a.x, points[i + 1].x) - reach,
                                                          std::min(a.y, points[i + 1].y) - reach,
                                                          std::max(a.x, points[i + 1].x) + reach,
                                                          std::max(a.y, points[i + 1].y) + reach));
    for (int y = near.y0; y < near.y1; ++y) {
      float* row = distance.data() + static_cast<std::size_t>(y - bounds.y0) * bounds.width();
      for (int x = near.x0; x < near.x1; ++x) {
        const Vec2 p{x + 0.5f, y + 0.5f};
        // Clamping to the segment's ends gives the stroke round caps and joints.
        const float t = std::clamp(Dot(p - a, ab) / length_squared, 0.0f, 1.0f);
        const float along =
            (distance_along[i] + t * (distance_along[i + 1] - distance_along[i])) / total;
        // The width tapers over the whole stroke, not per segment: from 12 to 3, the half width
        // midway is 3.75.
        const float half_width = (start_width + (end_width - start_width) * along) / 2;
        const float d = Length(p - (a + ab * t)) - half_width;
        float& best = row[x - bounds.x0];
        // Keeping the smallest distance merges the segments into one shape, so overlaps at joints
        // do not build up. Pixels no segment reached keep the huge initial value and end up with
        // zero coverage.
        best = std::min(best, d);
      }
    }
  }
  Mask mask(bounds);
  for (int y = bounds.y0; y < bounds.y1; ++y) {
    for (int x = bounds.x0; x < bounds.x1; ++x) {
      mask.Cell(x, y) = CoverageFromDistance(
          distance[static_cast<std::size_t>(y - bounds.y0) * bounds.width() + (x - bounds.x0)]);
    }
  }
  return mask;
}

}  // namespace vrd::demo_art
