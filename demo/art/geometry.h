// Points and outlines for the demo art: 2-D vectors and a path builder that flattens line and
// Bézier segments into the point lists the rasterizers fill.
#pragma once

#include <cmath>
#include <vector>

namespace vrd::demo_art {

struct Vec2 {
  float x = 0;
  float y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
  return {a.x * s, a.y * s};
}
inline float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
inline float Length(Vec2 a) {
  return std::sqrt(Dot(a, a));
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * t;
}

// An outline built segment by segment. Curves are flattened into a fixed number of straight
// pieces: the pictures are small, so 16 pieces per curve is smoother than a pixel.
class Path {
 public:
  explicit Path(Vec2 start) : points_{start} {}

  Path& LineTo(Vec2 end);
  Path& QuadTo(Vec2 control, Vec2 end);
  Path& CubicTo(Vec2 control1, Vec2 control2, Vec2 end);

  const std::vector<Vec2>& points() const { return points_; }

 private:
  static constexpr int kCurvePieces = 16;
  std::vector<Vec2> points_;
};

// Closes a left-right symmetric outline: `right_half` runs from the top of the axis down the
// right side to the bottom of the axis; the mirrored left side is appended in reverse order.
std::vector<Vec2> MirroredOutline(const std::vector<Vec2>& right_half, float axis_x);

// Points of the same outline mirrored around a vertical axis (for the second eye, ear, ...).
std::vector<Vec2> MirroredPoints(const std::vector<Vec2>& points, float axis_x);

// `count` points on the arc of an ellipse from `from_angle` to `to_angle` (radians, y down).
std::vector<Vec2> ArcPoints(Vec2 centre, Vec2 radii, float from_angle, float to_angle, int count);

}  // namespace vrd::demo_art
