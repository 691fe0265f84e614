/*
 * Builds reusable shapes and paints the panels, labels and buttons of the mode screens from them.
 * The shape helpers return masks or outline points, and the drawing functions fill through those
 * masks onto the caller's canvas, working from back to front: shadow or glow, body, rim, then
 * lettering. Later fills cover earlier ones, so the order of calls is part of the look.
 * PaintModeBackdrop and Downscaled return a new canvas instead.
 */
#include "demo/art/ornaments.h"

#include <algorithm>
#include <cmath>

#include "demo/art/geometry.h"
#include "demo/art/sky.h"
#include "demo/art/stroke_font.h"

namespace vrd::demo_art {
namespace {

constexpr float kPi = 3.14159265f;

}  // namespace

Mask Capsule(float x0, float x1, float centre_y, float height) {
  // The stroke's round ends reach half its width past its end points, so these are pulled in by
  // that much: from 10 to 50 at height 8, the line runs from 14 to 46. The span should be at least
  // `height`, or the points cross over.
  const float r = height / 2;
  return StrokeMask({{x0 + r, centre_y}, {x1 - r, centre_y}}, height, height);
}

std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner, float turn) {
  std::vector<Vec2> star;
  for (int i = 0; i < 10; ++i) {
    // Starts straight up, since y grows downwards, and steps 36 degrees; even steps are tips and
    // odd ones notches. A positive `turn` rotates clockwise on screen.
    const float angle = -kPi / 2 + turn + kPi * i / 5;
    const float radius = i % 2 ? inner : outer;
    star.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
  }
  return star;
}

Mask Sparkle(Vec2 centre, float size) {
  // The inner corners sit far inside the straight line between two tips, which makes the sides
  // concave: at size 10 they are 2.2 from the centre on each axis, where that line would pass at
  // 5.
  const float thin = size * 0.22f;
  return PolygonMask({{centre.x, centre.y - size},
                      {centre.x + thin, centre.y - thin},
                      {centre.x + size, centre.y},
                      {centre.x + thin, centre.y + thin},
                      {centre.x, centre.y + size},
                      {centre.x - thin, centre.y + thin},
                      {centre.x - size, centre.y},
                      {centre.x - thin, centre.y - thin}});
}

Mask RoundedRectMask(float x0, float y0, float x1, float y1, float radius) {
  // Limits the radius to half the shorter side so that opposite corners cannot overlap; a 20 x 10
  // rectangle asked for 8 gets 5.
  radius = std::min({radius, (x1 - x0) / 2, (y1 - y0) / 2});
  std::vector<Vec2> outline;
  constexpr int kCornerPoints = 6;
  const auto corner = [&](Vec2 centre, float from) {
    const auto arc = ArcPoints(centre, {radius, radius}, from, from + kPi / 2, kCornerPoints);
    outline.insert(outline.end(), arc.begin(), arc.end());
  };
  // The arcs must follow one another clockwise from the top right, because the polygon joins the
  // end of each to the start of the next and so forms the straight sides.
  corner({x1 - radius, y0 + radius}, -kPi / 2);
  corner({x1 - radius, y1 - radius}, 0);
  corner({x0 + radius, y1 - radius}, kPi / 2);
  corner({x0 + radius, y0 + radius}, kPi);
  return PolygonMask(outline);
}

Canvas PaintModeBackdrop(std::uint32_t seed) {
  Canvas canvas(800, 600);
  PaintSkyGradient(
      canvas,
      {{0.0f, Rgb(0x050820)}, {0.55f, Rgb(0x121650)}, {0.9f, Rgb(0x2A2768)}, {1.0f, Rgb(0x3A3274)}},
      0.08f, seed);
  // The band's end points match band_from and band_to below; change them together, or the glow and
  // its stars drift apart.
  PaintMilkyWay(canvas, {0, 560}, {800, 40}, 110, 0.25f, seed + 1);
  StarField stars;
  stars.count = 700;
  stars.lowest_y = 640;
  stars.brightness = 0.8f;
  stars.band_share = 0.4f;
  stars.band_from = {0, 560};
  stars.band_to = {800, 40};
  stars.seed = seed + 2;
  PaintStars(canvas, stars);
  return canvas;
}

void DrawPanel(Canvas& canvas, float x0, float y0, float x1, float y1, float opacity) {
  const Mask outer = RoundedRectMask(x0, y0, x1, y1, 8);
  // `opacity` scales this shadow and the body, but the rim keeps its own fixed strength.
  canvas.Fill(outer.Shifted(3, 4).Blurred(4), Rgb(0x02030A), 0.5f * opacity);
  canvas.FillShaded(
      outer,
      [&](float, float y) {
        return Mix(Rgb(kPanelTop), Rgb(kPanelBottom), std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f));
      },
      opacity);
  canvas.Fill(Ring(outer, RoundedRectMask(x0 + 1.5f, y0 + 1.5f, x1 - 1.5f, y1 - 1.5f, 7)),
              Rgb(kGold), 0.85f);
}

void DrawCentredLabel(Canvas& canvas, std::string_view text, float centre_x, float top,
                      float height, Color colour) {
  // The same spacing goes into both the width measurement and the mask; if they differed, the text
  // would sit off centre. At height 10 it is 3, with strokes 1.4 thick.
  const float spacing = height * 0.3f;
  const float weight = std::max(1.1f, height * 0.14f);
  const Mask letters = LatinTextMask(text, centre_x - LatinTextWidth(text, height, spacing) / 2,
                                     top, height, weight, spacing);
  canvas.Fill(letters.Shifted(1, 1).Blurred(1), Rgb(0x02030A), 0.6f);
  canvas.Fill(letters, colour);
}

void DrawButton(Canvas& canvas, float x0, float y0, float x1, float y1, std::string_view label,
                ButtonLook look) {
  const Mask outer = RoundedRectMask(x0, y0, x1, y1, 9);
  const Mask inner = RoundedRectMask(x0 + 2, y0 + 2, x1 - 2, y1 - 2, 7);
  const float height = y1 - y0;
  const auto ramp = [&](Color top, Color bottom) {
    // Captures by value because the returned function outlives `top` and `bottom`, which are
    // parameters of this call.
    return
        [=](float, float y) { return Mix(top, bottom, std::clamp((y - y0) / height, 0.0f, 1.0f)); };
  };
  float press = 0;
  Color ink = Rgb(kInk);
  switch (look) {
    case ButtonLook::kNormal:
      canvas.FillShaded(outer, ramp(Rgb(0x33407A), Rgb(0x151A3A)), 0.92f);
      canvas.Fill(Ring(outer, inner), Rgb(kGold), 0.9f);
      canvas.Fill(StrokeMask({{x0 + 10, y0 + 5}, {x1 - 10, y0 + 5}}, 1, 1), Rgb(0xB8C8FF), 0.3f);
      break;
    case ButtonLook::kLit:
      // The glow goes down before the body, so it shows mainly as a halo outside the edge.
      canvas.Fill(outer.Blurred(4), Rgb(0xFFD98A), 0.5f);
      canvas.FillShaded(outer, ramp(Rgb(0xFFE7A0), Rgb(0xE0A83A)));
      canvas.Fill(Ring(outer, inner), Rgb(0xFFF6D8));
      ink = Rgb(kDarkInk);
      break;
    case ButtonLook::kPressed:
      // The ramp runs dark to light, the reverse of the other two looks, so the face appears
      // sunken.
      canvas.FillShaded(outer, ramp(Rgb(0xB07C28), Rgb(0xE8B850)));
      canvas.Fill(Ring(outer, inner), Rgb(0x7A5218));
      ink = Rgb(kDarkInk);
      press = 1.5f;
      break;
  }
  // Lettering follows the button's height within limits: 30 gives 8.4, while 20 is raised to 7 and
  // 60 is held at 14.
  const float letter = std::clamp(height * 0.28f, 7.0f, 14.0f);
  const float spacing = letter * 0.3f;
  const float weight = std::max(1.2f, letter * 0.15f);
  canvas.Fill(LatinTextMask(label, (x0 + x1 - LatinTextWidth(label, letter, spacing)) / 2,
                            (y0 + y1 - letter) / 2 + press, letter, weight, spacing),
              ink);
}

Canvas Downscaled(const Canvas& picture, int width, int height) {
  // Integer division gives the block size, 4 for 800 to 200. A remainder is dropped, so 810 to 200
  // leaves the last 10 columns unread; enlarging falls back to 1.
  const int fx = std::max(picture.width() / width, 1);
  const int fy = std::max(picture.height() / height, 1);
  Canvas out(width, height);
  const float cells = static_cast<float>(fx * fy);
  out.PaintEverywhere([&](float x, float y) {
    Color sum{};
    const int sx = static_cast<int>(x) * fx;
    const int sy = static_cast<int>(y) * fy;
    for (int j = 0; j < fy; ++j) {
      for (int i = 0; i < fx; ++i) {
        // The index limits matter when the target is larger than the source: the last row and
        // column are then repeated.
        const Canvas::Pixel& p = picture.At(std::min(sx + i, picture.width() - 1),
                                            std::min(sy + j, picture.height() - 1));
        sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b};
      }
    }
    return Scaled(sum, 1.0f / cells);
  });
  return out;
}

}  // namespace vrd::demo_art
