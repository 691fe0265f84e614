// Mina: long dark hair with a fringe, violet eyes, a plum coat and a light cream scarf.
#include <vector>

#include "demo/art/figure_parts.h"
#include "demo/art/pictures.h"

namespace vrd::demo_art {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 600;
constexpr float kAxis = kWidth / 2.0f;

const Color kSkin = Rgb(0xFCE4D4);
const Color kSkinShadow = Rgb(0xEDB5A4);
const Color kHair = Rgb(0x2C2336);
const Color kHairShadow = Rgb(0x1A1422);
const Color kHairShine = Rgb(0x6A5C86);
const Color kCoat = Rgb(0x8C4A62);
const Color kCoatShadow = Rgb(0x6A3249);
const Color kCoatLight = Rgb(0xA8647C);
const Color kScarf = Rgb(0xF4ECDC);
const Color kScarfShadow = Rgb(0xD6C6AE);
const Color kScarfStripe = Rgb(0xE9A9B4);

Mask FaceMask() {
  return PolygonMask(MirroredOutline(Path({kAxis, 112})
                                         .CubicTo({200, 112}, {222, 140}, {222, 180})
                                         .CubicTo({222, 208}, {210, 234}, {188, 252})
                                         .QuadTo({174, 264}, {kAxis, 266})
                                         .points(),
                                     kAxis));
}

Mask BodyMask() {
  return PolygonMask(MirroredOutline(Path({kAxis, 292})
                                         .LineTo({176, 292})
                                         .CubicTo({206, 298}, {240, 306}, {254, 334})
                                         .CubicTo({266, 360}, {268, 430}, {270, 600})
                                         .LineTo({kAxis, 600})
                                         .points(),
                                     kAxis));
}

// The fringe: the crown of the head ending in pointed locks above the eyes.
Mask FringeMask() {
  Path fringe({80, 196});
  fringe.CubicTo({70, 110}, {118, 70}, {kAxis, 70}).CubicTo({202, 70}, {250, 110}, {240, 196});
  // Lock tips and the roots between them, right to left.
  const Vec2 locks[] = {{230, 222}, {216, 158}, {206, 190}, {192, 150}, {178, 182},
                        {168, 148}, {154, 186}, {142, 150}, {128, 180}, {116, 154},
                        {104, 192}, {96, 160},  {88, 222}};
  Vec2 previous{240, 196};
  for (const Vec2& point : locks) {
    // Curving each lock slightly inwards makes them look like strands, not saw teeth.
    const Vec2 middle = Lerp(previous, point, 0.5f);
    fringe.QuadTo({middle.x + (point.y > previous.y ? 4.0f : -4.0f), middle.y}, point);
    previous = point;
  }
  fringe.QuadTo({84, 208}, {80, 196});
  return PolygonMask(fringe.points());
}

// A long lock falling over the shoulder onto the coat (the picture's right side; mirrored
// for the left).
std::vector<Vec2> SideLock() {
  return Path({214, 150})
      .CubicTo({246, 180}, {254, 250}, {252, 310})
      .CubicTo({250, 360}, {256, 400}, {250, 446})
      .QuadTo({238, 420}, {234, 452})
      .CubicTo({226, 410}, {224, 340}, {222, 300})
      .CubicTo({220, 250}, {214, 210}, {204, 170})
      .points();
}

void PaintHairShine(Canvas& canvas, const Mask& hair) {
  // The ring of light on glossy hair, broken into short strands.
  for (int i = 0; i < 3; ++i) {
    const float from = 3.75f + i * 0.62f;
    const std::vector<Vec2> arc = ArcPoints({kAxis, 156}, {72, 56}, from, from + 0.5f, 10);
    canvas.Fill(Intersect(StrokeMask(arc, 2, 7), hair), kHairShine, 0.6f);
  }
}

}  // namespace

Canvas PaintMina(Expression expression) {
  Canvas canvas(kWidth, kHeight);
  const bool smiling = expression == Expression::kSmile;

  // Hair behind the head and neck.
  const Mask back_hair = Unite(CircleMask({kAxis, 152}, 84),
                               PolygonMask({{80, 160}, {240, 160}, {250, 330}, {70, 330}}));
  canvas.Fill(back_hair, kHairShadow);

  // Coat, with a front seam, toggles and the arms' shading.
  const Mask body = BodyMask();
  PaintCutOut(canvas, body, kCoat);
  ShadeEdge(canvas, body, kCoatShadow, 12, 4);
  canvas.Fill(Subtract(body, body.Shifted(4, 6)), kCoatLight, 0.6f);
  canvas.Fill(StrokeMask({{kAxis + 2, 330}, {kAxis + 4, 600}}, 2, 2), kCoatShadow);
  for (const float y : {400.0f, 470.0f, 540.0f}) {
    // Toggle fastenings: a small wooden peg on a cord loop.
    canvas.Fill(StrokeMask({{kAxis - 10, y}, {kAxis + 14, y}}, 2, 2), kCoatShadow);
    canvas.Fill(StrokeMask({{kAxis - 4, y - 1}, {kAxis + 8, y + 1}}, 6, 6), Rgb(0xD9B98A));
  }
  for (const int side : {-1, 1}) {
    canvas.Fill(StrokeMask({{kAxis + side * 72.0f, 360}, {kAxis + side * 80.0f, 600}}, 3, 5),
                kCoatShadow, 0.8f);
  }

  // Neck, in the shadow of the chin.
  const Mask neck = PolygonMask({{146, 240}, {174, 240}, {176, 300}, {144, 300}});
  canvas.Fill(neck, kSkin);
  const Mask face = FaceMask();
  canvas.Fill(Intersect(neck, face.Shifted(2, 12)), kSkinShadow);

  // Scarf: a thick wrap around the neck and one end hanging down the front.
  const Mask wrap = PolygonMask(Path({114, 286})
                                    .QuadTo({kAxis, 304}, {206, 286})
                                    .QuadTo({214, 300}, {208, 318})
                                    .QuadTo({kAxis, 340}, {112, 318})
                                    .QuadTo({106, 300}, {114, 286})
                                    .points());
  const Mask hanging_end = PolygonMask(Path({172, 312})
                                           .LineTo({206, 308})
                                           .QuadTo({216, 380}, {214, 440})
                                           .LineTo({184, 444})
                                           .QuadTo({182, 380}, {172, 312})
                                           .points());
  PaintCutOut(canvas, hanging_end, kScarf);
  ShadeEdge(canvas, hanging_end, kScarfShadow, 6, 0);
  for (const float y : {412.0f, 424.0f}) {
    canvas.Fill(Intersect(hanging_end, RectMask(170, y, 220, y + 4)), kScarfStripe);
  }
  for (int i = 0; i < 6; ++i) {  // fringe threads
    const float x = 186 + i * 5.2f;
    canvas.Fill(StrokeMask({{x, 441}, {x + 0.5f, 454}}, 2.6f, 2.0f), kScarf);
  }
  PaintCutOut(canvas, wrap, kScarf);
  ShadeEdge(canvas, wrap, kScarfShadow, 0, 8);
  canvas.Fill(
      Intersect(wrap, StrokeMask(Path({118, 300}).QuadTo({kAxis, 320}, {204, 300}).points(), 2, 2)),
      kScarfShadow);

  // Face, shaded on the right and under the fringe.
  PaintCutOut(canvas, face, kSkin);
  ShadeEdge(canvas, face, kSkinShadow, 8, 3);
  const Mask fringe = FringeMask();
  canvas.Fill(Intersect(face, fringe.Shifted(2, 7).Blurred(1)), kSkinShadow, 0.9f);

  PaintBlush(canvas, {124, 224}, {196, 224}, smiling ? 0.5f : 0.3f);
  EyeLook eye;
  eye.width = 36;
  eye.height = 32;
  eye.iris_dark = Rgb(0x3E2447);
  eye.iris_light = Rgb(0xB784B8);
  eye.pupil = Rgb(0x1E1020);
  eye.lash = Rgb(0x24161E);
  eye.lash_width = 5;
  const Vec2 left_eye{128, 198};
  const Vec2 right_eye{192, 198};
  if (smiling) {
    PaintClosedEye(canvas, left_eye, -1, eye);
    PaintClosedEye(canvas, right_eye, 1, eye);
    PaintOpenMouth(canvas, {kAxis, 240}, 22, 13, false);
  } else {
    PaintEye(canvas, left_eye, -1, eye);
    PaintEye(canvas, right_eye, 1, eye);
    PaintClosedMouth(canvas, {kAxis, 242}, 12, 1.2f, Rgb(0x9A4A52));
  }
  const float brow_lift = smiling ? -3.0f : 0.0f;
  PaintBrow(canvas, {144, 172 + brow_lift}, {128, 166 + brow_lift}, {112, 172 + brow_lift}, 2.6f,
            kHair);
  PaintBrow(canvas, {176, 172 + brow_lift}, {192, 166 + brow_lift}, {208, 172 + brow_lift}, 2.6f,
            kHair);
  // Nose: just the shadow under its tip.
  canvas.Fill(StrokeMask({{kAxis + 1, 222}, {kAxis + 3, 226}}, 2, 1.5f), kSkinShadow);

  // Front hair: fringe and the two long side locks.
  PaintCutOut(canvas, fringe, kHair);
  ShadeEdge(canvas, fringe, kHairShadow, 6, 4);
  const std::vector<Vec2> right_lock = SideLock();
  for (const Mask& lock :
       {PolygonMask(right_lock), PolygonMask(MirroredPoints(right_lock, kAxis))}) {
    PaintCutOut(canvas, lock, kHair);
    ShadeEdge(canvas, lock, kHairShadow, 5, 2);
  }
  PaintHairShine(canvas, fringe);

  return WithOutline(canvas, Rgb(0x1A1020), 1);
}

}  // namespace vrd::demo_art
