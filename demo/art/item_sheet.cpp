// Small interface items on a cyan key background (cyan = transparent when copied): a star,
// a heart, a speech bubble, a crescent moon, a sparkle and a page arrow. Copies are keyed,
// not blended, so every item has a dark outline and a hard outer edge: blending its
// anti-aliased edge into cyan would leave a cyan fringe on screen.
#include <cmath>
#include <vector>

#include "demo/art/figure_parts.h"
#include "demo/art/pictures.h"

namespace vrd::demo_art {
namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 128;
const Color kKey = Rgb(0x00FFFF);
const Color kOutline = Rgb(0x3A2A48);

std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner, int points) {
  std::vector<Vec2> star;
  for (int i = 0; i < points * 2; ++i) {
    const float angle = -1.5708f + 3.14159f * i / points;
    const float radius = i % 2 ? inner : outer;
    star.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
  }
  return star;
}

Mask RoundedRect(float x0, float y0, float x1, float y1, float r) {
  return PolygonMask(Path({x0 + r, y0})
                         .LineTo({x1 - r, y0})
                         .QuadTo({x1, y0}, {x1, y0 + r})
                         .LineTo({x1, y1 - r})
                         .QuadTo({x1, y1}, {x1 - r, y1})
                         .LineTo({x0 + r, y1})
                         .QuadTo({x0, y1}, {x0, y1 - r})
                         .LineTo({x0, y0 + r})
                         .QuadTo({x0, y0}, {x0 + r, y0})
                         .points());
}

void PaintItems(Canvas& items) {
  // Star, with a lighter upper-left half.
  const Mask star = PolygonMask(StarPoints({32, 34}, 26, 11, 5));
  items.Fill(star, Rgb(0xFFC93C));
  items.Fill(Intersect(star, PolygonMask({{0, 0}, {64, 0}, {0, 64}})), Rgb(0xFFE27A));
  // Heart.
  const Mask heart = PolygonMask(Path({96, 56})
                                     .CubicTo({80, 44}, {70, 34}, {72, 24})
                                     .CubicTo({74, 12}, {90, 10}, {96, 22})
                                     .CubicTo({102, 10}, {118, 12}, {120, 24})
                                     .CubicTo({122, 34}, {112, 44}, {96, 56})
                                     .points());
  items.Fill(heart, Rgb(0xF2577A));
  items.Fill(EllipseMask({84, 24}, {5, 4}, -0.6f), Rgb(0xFFC2CF));
  // Speech bubble with three dots.
  const Mask bubble =
      Unite(RoundedRect(136, 8, 248, 46, 14), PolygonMask({{156, 42}, {176, 42}, {150, 58}}));
  items.Fill(bubble, Rgb(0xFFFFFF));
  for (int i = 0; i < 3; ++i) items.Fill(CircleMask({174.0f + i * 18, 27}, 4), Rgb(0x8A7A9A));
  // Crescent moon.
  items.Fill(Subtract(CircleMask({32, 96}, 24), CircleMask({42, 88}, 20)), Rgb(0xFFE9A8));
  // Four-pointed sparkle.
  items.Fill(PolygonMask(StarPoints({96, 96}, 26, 7, 4)), Rgb(0xBFE6FF));
  // "Next page" arrow.
  items.Fill(PolygonMask({{146, 80}, {176, 96}, {146, 112}}), Rgb(0xFFFFFF));
  items.Fill(PolygonMask({{180, 80}, {210, 96}, {180, 112}}), Rgb(0xFFFFFF));
  // Round button.
  items.Fill(CircleMask({232, 96}, 16), Rgb(0x7C6CE0));
  items.Fill(CircleMask({228, 91}, 6), Rgb(0xB8AEFF));
}

}  // namespace

Canvas PaintItemSheet() {
  Canvas items(kWidth, kHeight);
  PaintItems(items);
  const Canvas outlined = WithOutline(items, kOutline, 2);
  Canvas sheet(kWidth, kHeight);
  sheet.PaintEverywhere([&](float x, float y) {
    const Canvas::Pixel& p = outlined.At(static_cast<int>(x), static_cast<int>(y));
    // Hard edge at half coverage; inside, the outline is composited on an opaque colour,
    // so no pixel can come out as the key colour itself.
    if (p.a < 0.5f) return kKey;
    return Color{p.r / p.a, p.g / p.a, p.b / p.a};
  });
  return sheet;
}

}  // namespace vrd::demo_art
