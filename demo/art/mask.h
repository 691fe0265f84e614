// Coverage masks: how much of each pixel a shape covers (0..1), with anti-aliased edges.
// Every drawing in the demo art is "rasterize a shape into a mask, then paint through it",
// and masks combine (intersect, unite, subtract, shift, blur) so that shading can be clipped
// to the part it belongs to.
#pragma once

#include <vector>

#include "demo/art/geometry.h"

namespace vrd::demo_art {

// Pixel rectangle [x0, x1) x [y0, y1).
struct PixelBounds {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;

  int width() const { return x1 > x0 ? x1 - x0 : 0; }
  int height() const { return y1 > y0 ? y1 - y0 : 0; }
  bool empty() const { return width() == 0 || height() == 0; }
};

class Mask {
 public:
  Mask() = default;
  explicit Mask(PixelBounds bounds);

  const PixelBounds& bounds() const { return bounds_; }
  bool empty() const { return bounds_.empty(); }

  // Coverage at a pixel; 0 outside the bounds.
  float At(int x, int y) const;
  // Only for pixels inside the bounds.
  float& Cell(int x, int y) {
    return coverage_[static_cast<std::size_t>(y - bounds_.y0) * bounds_.width() + (x - bounds_.x0)];
  }

  Mask Shifted(int dx, int dy) const;
  // Three box-blur passes approximate a Gaussian; the bounds grow to keep the soft edge.
  Mask Blurred(int radius) const;
  // Coverage multiplied by a constant (fading a whole shape).
  Mask Scaled(float factor) const;
  // Unites `part` into this mask, inside this mask's own bounds only: for building one mask
  // from hundreds of small pieces (grass blades, leaves) without re-allocating each time.
  void Accumulate(const Mask& part);

 private:
  PixelBounds bounds_;
  std::vector<float> coverage_;
};

Mask Intersect(const Mask& a, const Mask& b);
Mask Unite(const Mask& a, const Mask& b);
// `a` where `b` does not cover.
Mask Subtract(const Mask& a, const Mask& b);

// Rasterizers. Shapes given by a distance function are anti-aliased over one pixel; polygons
// are filled with nonzero winding on 16 sub-rows per pixel row with exact horizontal coverage.
Mask CircleMask(Vec2 centre, float radius);
Mask EllipseMask(Vec2 centre, Vec2 radii, float rotation = 0.0f);
Mask PolygonMask(const std::vector<Vec2>& outline);
Mask RectMask(float x0, float y0, float x1, float y1);
// A stroke along a polyline with round ends whose width goes from `start_width` to
// `end_width` along its length (brush strokes: lashes, brows, branches).
Mask StrokeMask(const std::vector<Vec2>& points, float start_width, float end_width);

}  // namespace vrd::demo_art
