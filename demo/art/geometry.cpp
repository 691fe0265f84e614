/*
 * Turns curves, mirrored shapes and arcs into plain lists of points. Path appends to its own list
 * and returns itself, so calls can be chained, each segment starting where the last one ended. The
 * free functions build new lists and leave their input unchanged.
 */
#include "demo/art/geometry.h"

namespace vrd::demo_art {

Path& Path::LineTo(Vec2 end) {
  points_.push_back(end);
  return *this;
}

Path& Path::QuadTo(Vec2 control, Vec2 end) {
  // Copied by value because push_back may reallocate the list. The start is already in the list,
  // so the loop begins at 1 and adds no duplicate.
  const Vec2 start = points_.back();
  for (int i = 1; i <= kCurvePieces; ++i) {
    const float t = static_cast<float>(i) / kCurvePieces;
    points_.push_back(Lerp(Lerp(start, control, t), Lerp(control, end, t), t));
  }
  return *this;
}

Path& Path::CubicTo(Vec2 control1, Vec2 control2, Vec2 end) {
  const Vec2 start = points_.back();
  for (int i = 1; i <= kCurvePieces; ++i) {
    const float t = static_cast<float>(i) / kCurvePieces;
    // Repeated interpolation, from three points to two to one, gives the point on the curve at t.
    const Vec2 a = Lerp(start, control1, t);
    const Vec2 b = Lerp(control1, control2, t);
    const Vec2 c = Lerp(control2, end, t);
    points_.push_back(Lerp(Lerp(a, b, t), Lerp(b, c, t), t));
  }
  return *this;
}

std::vector<Vec2> MirroredOutline(const std::vector<Vec2>& right_half, float axis_x) {
  std::vector<Vec2> outline = right_half;
  // The end points lie on the axis; mirroring them again would only add zero-length edges.
  for (auto it = right_half.rbegin() + 1; it + 1 < right_half.rend(); ++it) {
    // Walking backwards keeps the outline continuous: (50,0), (70,20), (50,40) about x = 50 gains
    // (30,20). The input needs at least two points.
    outline.push_back({2 * axis_x - it->x, it->y});
  }
  return outline;
}

std::vector<Vec2> MirroredPoints(const std::vector<Vec2>& points, float axis_x) {
  std::vector<Vec2> mirrored;
  mirrored.reserve(points.size());
  for (const Vec2& p : points) mirrored.push_back({2 * axis_x - p.x, p.y});
  return mirrored;
}

std::vector<Vec2> ArcPoints(Vec2 centre, Vec2 radii, float from_angle, float to_angle, int count) {
  std::vector<Vec2> points;
  points.reserve(count);
  for (int i = 0; i < count; ++i) {
    // Both end angles are included, so 0 to pi with a count of 3 gives 0, pi/2 and pi. A count of
    // 1 yields just `from_angle` and avoids dividing by zero.
    const float t = count > 1 ? static_cast<float>(i) / (count - 1) : 0.0f;
    const float angle = from_angle + (to_angle - from_angle) * t;
    points.push_back({centre.x + radii.x * std::cos(angle), centre.y + radii.y * std::sin(angle)});
  }
  return points;
}

}  // namespace vrd::demo_art
