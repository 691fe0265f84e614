/*
 * Builds the parts of a figure as coverage masks and fills them onto a Canvas from back to front,
 * so the order of the fills inside a function is part of the picture. Lids and lashes are given in
 * units of the eye's size and mapped to pixels by one helper, which lets the same numbers serve
 * both eyes, mirrored by the side factor. The outline step differs from the rest: it reads the
 * alpha of the figure it is given and returns a new canvas, leaving the figure unchanged.
 */
#include "demo/art/figure_parts.h"

#include <algorithm>
#include <vector>

namespace vrd::demo_art {
namespace {

// A point of an eye in its own coordinates: u runs from -0.5 (inner corner) to 0.5 (outer
// corner), v from -0.5 (top) to 0.5 (bottom), both scaled by the eye's size.
Vec2 EyePoint(Vec2 centre, int outer_side, const EyeLook& look, float u, float v) {
  // Only the horizontal term is mirrored. With width 34 and centre.x 100, u = 0.5 lands on 117 for
  // side +1 and on 83 for side -1. Values of u beyond 0.5 simply reach past the corner, as the
  // lash flick does.
  return {centre.x + outer_side * u * look.width, centre.y + v * look.height};
}

std::vector<Vec2> UpperLid(Vec2 centre, int side, const EyeLook& look) {
  return Path(EyePoint(centre, side, look, -0.5f, 0.08f))
      .CubicTo(EyePoint(centre, side, look, -0.32f, -0.5f),
               EyePoint(centre, side, look, 0.22f, -0.62f),
               EyePoint(centre, side, look, 0.52f, -0.12f))
      .points();
}

std::vector<Vec2> LowerLid(Vec2 centre, int side, const EyeLook& look) {
  // This is the height of the curve's control point, not of the lid: the middle of the curve lies
  // at v = bottom / 2 - 0.01. A raise of 0 gives 0.66 and a lid at 0.32; a raise of 0.3 gives 0.18
  // and a lid at 0.08.
  const float bottom = 0.66f - look.lower_lid_raise * 1.6f;
  return Path(EyePoint(centre, side, look, 0.52f, -0.12f))
      .QuadTo(EyePoint(centre, side, look, 0.2f, bottom),
              EyePoint(centre, side, look, -0.5f, 0.08f))
      .points();
}

}  // namespace

void PaintCutOut(Canvas& canvas, const Mask& part, Color color) {
  // The shadow has to be painted before the part, or it would darken the part as well. Where the
  // canvas is still transparent it leaves nothing.
  canvas.FillAtop(part.Shifted(2, 3).Blurred(2), Rgb(0x2A1A2A), 0.3f);
  canvas.Fill(part, color);
}

void ShadeEdge(Canvas& canvas, const Mask& part, Color shadow, int dx, int dy, float opacity) {
  // The copy moves up and to the left, so what remains of the part is a strip on its lower right.
  // Negative offsets would put the strip on the opposite side.
  canvas.Fill(Subtract(part, part.Shifted(-dx, -dy)), shadow, opacity);
}

void PaintEye(Canvas& canvas, Vec2 centre, int side, const EyeLook& look) {
  const std::vector<Vec2> upper = UpperLid(centre, side, look);
  const std::vector<Vec2> lower = LowerLid(centre, side, look);
  std::vector<Vec2> opening = upper;
  // The lower lid runs back from the outer to the inner corner, so appending it closes the loop.
  // Its first and last points repeat the ends of the upper lid and are left out.
  opening.insert(opening.end(), lower.begin() + 1, lower.end() - 1);
  const Mask sclera = PolygonMask(opening);
  canvas.Fill(sclera, look.sclera);

  // The iris fills most of the opening; it is darker under the upper lid.
  const Vec2 iris_centre = EyePoint(centre, side, look, 0.02f, 0.1f);
  const Vec2 iris_radii{look.width * 0.3f, look.height * 0.5f};
  const Mask iris = Intersect(EllipseMask(iris_centre, iris_radii), sclera);
  const float iris_top = iris_centre.y - iris_radii.y;
  canvas.FillShaded(iris, [&](float, float y) {
    // Squaring t keeps the dark colour further down: halfway through the iris t is 0.5, but only a
    // quarter of the light colour is mixed in.
    const float t = std::clamp((y - iris_top) / (2 * iris_radii.y), 0.0f, 1.0f);
    return Mix(look.iris_dark, look.iris_light, t * t);
  });
  canvas.Fill(Intersect(EllipseMask(iris_centre + Vec2{0, -1}, iris_radii * 0.5f), sclera),
              look.pupil, 0.85f);
  // Ring around the iris.
  canvas.Fill(Subtract(iris, EllipseMask(iris_centre, iris_radii - Vec2{1.5f, 1.5f})), look.pupil,
              0.6f);
  // The lid's shadow on the top of the eye.
  canvas.Fill(Intersect(sclera, StrokeMask(upper, 6, 6).Shifted(0, 3).Blurred(1)), look.pupil,
              0.25f);
  // Highlights, placed the same way in both eyes: the light is on the upper left.
  canvas.Fill(Intersect(CircleMask(iris_centre + Vec2{-look.width * 0.1f, -look.height * 0.2f},
                                   look.width * 0.085f),
                        sclera),
              Rgb(0xFFFFFF));
  // A smaller, fainter second highlight sits diagonally opposite the first. Neither offset is
  // multiplied by `side`, unlike the lid points.
  canvas.Fill(Intersect(CircleMask(iris_centre + Vec2{look.width * 0.1f, look.height * 0.22f},
                                   look.width * 0.045f),
                        sclera),
              Rgb(0xFFFFFF), 0.85f);

  // Lashes: the upper one thick and thickest at the outer corner, with a small flick.
  canvas.Fill(StrokeMask(upper, look.lash_width * 0.35f, look.lash_width), look.lash);
  // The flick starts at u = 0.45, short of the lid's end at 0.52, so it overlaps the lash and
  // leaves no gap.
  canvas.Fill(StrokeMask({EyePoint(centre, side, look, 0.45f, -0.14f),
                          EyePoint(centre, side, look, 0.6f, -0.22f),
                          EyePoint(centre, side, look, 0.68f, -0.34f)},
                         look.lash_width * 0.7f, look.lash_width * 0.15f),
              look.lash);
  // The lower lid starts at the outer corner, so the first half of its points is the outer half,
  // and the line thins out towards the middle of the eye.
  const std::vector<Vec2> lower_outer(lower.begin(), lower.begin() + lower.size() / 2);
  canvas.Fill(StrokeMask(lower_outer, 1.4f, 0.5f), look.lash, 0.7f);
}

void PaintClosedEye(Canvas& canvas, Vec2 centre, int side, const EyeLook& look) {
  // The control point lies above both ends, which makes the arch. Its middle is at v = -0.185,
  // about 5.5 pixels above the centre for a height of 30.
  const std::vector<Vec2> arc = Path(EyePoint(centre, side, look, -0.48f, 0.12f))
                                    .QuadTo(EyePoint(centre, side, look, 0.02f, -0.5f),
                                            EyePoint(centre, side, look, 0.5f, 0.14f))
                                    .points();
  canvas.Fill(StrokeMask(arc, look.lash_width * 0.45f, look.lash_width * 0.85f), look.lash);
  canvas.Fill(StrokeMask({EyePoint(centre, side, look, 0.44f, 0.04f),
                          EyePoint(centre, side, look, 0.62f, 0.0f)},
                         look.lash_width * 0.5f, look.lash_width * 0.15f),
              look.lash);
}

void PaintBrow(Canvas& canvas, Vec2 inner, Vec2 middle, Vec2 outer, float width, Color color) {
  // `middle` is a control point: the brow bends towards it but passes only halfway between it and
  // the midpoint of the two ends.
  canvas.Fill(StrokeMask(Path(inner).QuadTo(middle, outer).points(), width, width * 0.35f), color);
}

void PaintOpenMouth(Canvas& canvas, Vec2 centre, float width, float depth, bool teeth) {
  const float half = width / 2;
  // The lower edge reaches three quarters of `depth`, since both control points lie at the full
  // depth: a depth of 20 gives a mouth about 15 pixels deep.
  const std::vector<Vec2> outline =
      Path({centre.x - half, centre.y})
          .QuadTo({centre.x, centre.y + 2}, {centre.x + half, centre.y})
          .CubicTo({centre.x + half * 0.8f, centre.y + depth},
                   {centre.x - half * 0.8f, centre.y + depth}, {centre.x - half, centre.y})
          .points();
  const Mask mouth = PolygonMask(outline);
  canvas.Fill(mouth, Rgb(0x8E2F3C));
  // The ellipse extends below the mouth, from 0.45 to 1.25 of `depth`, and the intersection trims
  // it to the lower lip.
  canvas.Fill(Intersect(mouth, EllipseMask({centre.x, centre.y + depth * 0.85f},
                                           {half * 0.6f, depth * 0.4f})),
              Rgb(0xE07A86));
  if (teeth) {
    canvas.Fill(Intersect(mouth, RectMask(centre.x - half, centre.y - 2, centre.x + half,
                                          centre.y + depth * 0.28f)),
                Rgb(0xFFFFFF));
  }
  // The lip line goes on last so that it covers the top edge of the teeth.
  canvas.Fill(StrokeMask({{centre.x - half - 1, centre.y - 0.5f},
                          {centre.x, centre.y + 1.5f},
                          {centre.x + half + 1, centre.y - 0.5f}},
                         1.6f, 1.6f),
              Rgb(0x6E2430), 0.9f);
}

void PaintClosedMouth(Canvas& canvas, Vec2 centre, float width, float curve, Color color) {
  const float half = width / 2;
  // The ends are raised by `curve` and the control point lowered by the same amount, so the middle
  // of the line stays at centre.y. A negative value turns the corners down.
  canvas.Fill(
      StrokeMask(Path({centre.x - half, centre.y - curve})
                     .QuadTo({centre.x, centre.y + curve}, {centre.x + half, centre.y - curve})
                     .points(),
                 1.6f, 2.2f),
      color);
}

void PaintBlush(Canvas& canvas, Vec2 left, Vec2 right, float strength) {
  for (const Vec2 at : {left, right}) {
    canvas.Fill(EllipseMask(at, {15, 7}).Blurred(3), Rgb(0xFF8A9A), strength);
  }
}

Canvas WithOutline(const Canvas& figure, Color color, int radius) {
  // Growing the coverage: a blurred copy pushed towards full coverage reaches `radius`
  // pixels beyond the figure with a soft outer edge.
  Mask grown = figure.AlphaMask().Blurred(radius);
  Mask border(grown.bounds());
  for (int y = grown.bounds().y0; y < grown.bounds().y1; ++y) {
    for (int x = grown.bounds().x0; x < grown.bounds().x1; ++x) {
      // Coverage of a third or more becomes full and fainter coverage is tripled, so 0.2 becomes
      // 0.6 and the outer rim stays soft.
      border.Cell(x, y) = std::clamp(grown.At(x, y) * 3.0f, 0.0f, 1.0f);
    }
  }
  Canvas outlined(figure.width(), figure.height());
  // The border also covers the figure's interior, so the figure must be drawn over it afterwards.
  // The canvas keeps the figure's size, so an outline that reaches past its edge is cut off.
  outlined.Fill(border, color, 0.85f);
  outlined.DrawOver(figure, 0, 0);
  return outlined;
}

}  // namespace vrd::demo_art
