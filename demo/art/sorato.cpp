// Sorato: short spiky brown hair, blue-grey eyes, an ochre jacket open over a white shirt.
#include <cmath>
#include <vector>

#include "demo/art/figure_parts.h"
#include "demo/art/pictures.h"

namespace vrd::demo_art {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 600;
constexpr float kAxis = kWidth / 2.0f;

const Color kSkin = Rgb(0xF7D9C2);
const Color kSkinShadow = Rgb(0xDFA78E);
const Color kHair = Rgb(0x563826);
const Color kHairShadow = Rgb(0x352116);
const Color kHairShine = Rgb(0x9A6C4A);
const Color kJacket = Rgb(0xC38A3A);
const Color kJacketShadow = Rgb(0x94642A);
const Color kJacketLight = Rgb(0xDDA75A);
const Color kShirt = Rgb(0xEEECE6);
const Color kShirtShadow = Rgb(0xC9C6CE);

Mask FaceMask() {
  return PolygonMask(MirroredOutline(Path({kAxis, 114})
                                         .CubicTo({204, 114}, {226, 142}, {226, 184})
                                         .CubicTo({226, 214}, {214, 242}, {192, 258})
                                         .QuadTo({176, 270}, {kAxis, 271})
                                         .points(),
                                     kAxis));
}

Mask BodyMask() {
  return PolygonMask(MirroredOutline(Path({kAxis, 296})
                                         .LineTo({180, 296})
                                         .CubicTo({214, 300}, {254, 306}, {270, 336})
                                         .CubicTo({282, 360}, {284, 430}, {286, 600})
                                         .LineTo({kAxis, 600})
                                         .points(),
                                     kAxis));
}

// The hair: a round cap with spikes all around the top and sides, and a fringe of short
// pointed locks over the forehead.
Mask HairMask() {
  std::vector<Vec2> cap;
  const Vec2 centre{kAxis, 158};
  const int spikes = 13;
  // From the left temple over the top to the right temple (angles in y-down radians).
  const float from = 2.75f;
  const float to = 6.68f;
  for (int i = 0; i <= spikes * 2; ++i) {
    const float t = static_cast<float>(i) / (spikes * 2);
    const float angle = from + (to - from) * t;
    const bool tip = i % 2 == 1;
    // Spikes sweep towards the picture's right, as if combed that way.
    const float radius = tip ? 104.0f + 8.0f * std::sin(t * 9.0f) : 84.0f;
    const float swept = angle + (tip ? 0.09f : 0.0f);
    cap.push_back({centre.x + radius * std::cos(swept), centre.y + radius * std::sin(swept)});
  }
  // Close the cap along the fringe line above the eyes.
  Path fringe({240, 206});
  const Vec2 locks[] = {{226, 156}, {218, 184}, {206, 146}, {192, 178}, {180, 142}, {166, 176},
                        {152, 140}, {138, 174}, {126, 144}, {110, 180}, {102, 150}, {88, 200}};
  Vec2 previous{240, 206};
  for (const Vec2& point : locks) {
    const Vec2 middle = Lerp(previous, point, 0.5f);
    fringe.QuadTo({middle.x + 3, middle.y + (point.y > previous.y ? -3.0f : 3.0f)}, point);
    previous = point;
  }
  std::vector<Vec2> outline = cap;
  outline.insert(outline.end(), fringe.points().begin(), fringe.points().end());
  return PolygonMask(outline);
}

}  // namespace

Canvas PaintSorato(Expression expression) {
  Canvas canvas(kWidth, kHeight);
  const bool smiling = expression == Expression::kSmile;

  // Jacket, open over the shirt, with a turned-down collar and zip lines.
  const Mask body = BodyMask();
  PaintCutOut(canvas, body, kJacket);
  ShadeEdge(canvas, body, kJacketShadow, 12, 4);
  canvas.Fill(Subtract(body, body.Shifted(4, 6)), kJacketLight, 0.7f);
  for (const int side : {-1, 1}) {
    canvas.Fill(StrokeMask({{kAxis + side * 78.0f, 370}, {kAxis + side * 86.0f, 600}}, 3, 5),
                kJacketShadow, 0.8f);
    // A slanted pocket flap.
    canvas.Fill(StrokeMask({{kAxis + side * 44.0f, 520}, {kAxis + side * 72.0f, 506}}, 4, 4),
                kJacketShadow);
  }
  const Mask shirt = PolygonMask({{134, 296}, {186, 296}, {196, 600}, {124, 600}});
  PaintCutOut(canvas, shirt, kShirt);
  canvas.Fill(Intersect(shirt, RectMask(100, 296, 220, 340).Blurred(6)), kShirtShadow, 0.5f);
  for (const int side : {-1, 1}) {
    const float edge = side < 0 ? 134 : 186;
    canvas.Fill(StrokeMask({{edge, 330}, {edge + side * 10.0f, 600}}, 3, 3), kJacketShadow);
  }

  // Neck and the shirt's round neckline.
  const Mask neck = PolygonMask({{142, 244}, {178, 244}, {181, 304}, {139, 304}});
  canvas.Fill(neck, kSkin);
  const Mask face = FaceMask();
  canvas.Fill(Intersect(neck, face.Shifted(2, 12)), kSkinShadow);
  canvas.Fill(StrokeMask(Path({136, 300}).QuadTo({kAxis, 318}, {184, 300}).points(), 5, 5),
              kShirtShadow);
  // Collar: two folded flaps pointing down the chest.
  for (const int side : {-1, 1}) {
    const std::vector<Vec2> flap = {{kAxis + side * 18.0f, 290},
                                    {kAxis + side * 58.0f, 300},
                                    {kAxis + side * 40.0f, 352},
                                    {kAxis + side * 24.0f, 318}};
    const Mask flap_mask = PolygonMask(flap);
    PaintCutOut(canvas, flap_mask, kJacketLight);
    ShadeEdge(canvas, flap_mask, kJacketShadow, 4, 4);
  }

  // Ears, behind the face's edge.
  for (const int side : {-1, 1}) {
    const Mask ear = EllipseMask({kAxis + side * 66.0f, 204}, {10, 17}, side * -0.15f);
    canvas.Fill(ear, kSkin);
    canvas.Fill(EllipseMask({kAxis + side * 68.0f, 205}, {4, 9}), kSkinShadow);
  }

  PaintCutOut(canvas, face, kSkin);
  ShadeEdge(canvas, face, kSkinShadow, 8, 3);
  const Mask hair = HairMask();
  canvas.Fill(Intersect(face, hair.Shifted(3, 8).Blurred(1)), kSkinShadow, 0.9f);

  if (smiling) PaintBlush(canvas, {122, 228}, {198, 228}, 0.22f);
  EyeLook eye;
  eye.width = 33;
  eye.height = 25;
  eye.iris_dark = Rgb(0x1F3348);
  eye.iris_light = Rgb(0x6FA0C0);
  eye.pupil = Rgb(0x0E1620);
  eye.lash = Rgb(0x2A1A14);
  eye.lash_width = 4;
  eye.lower_lid_raise = smiling ? 0.22f : 0.0f;
  PaintEye(canvas, {128, 203}, -1, eye);
  PaintEye(canvas, {192, 203}, 1, eye);
  // Straight, thick brows that rise at the inner ends when he grins.
  const float inner_lift = smiling ? -4.0f : 0.0f;
  PaintBrow(canvas, {145, 180 + inner_lift}, {128, 173}, {110, 178}, 4.5f, kHairShadow);
  PaintBrow(canvas, {175, 180 + inner_lift}, {192, 173}, {210, 178}, 4.5f, kHairShadow);
  canvas.Fill(StrokeMask({{kAxis + 1, 226}, {kAxis + 4, 231}}, 2.2f, 1.6f), kSkinShadow);
  if (smiling) {
    PaintOpenMouth(canvas, {kAxis + 2, 245}, 30, 14, true);
  } else {
    PaintClosedMouth(canvas, {kAxis + 2, 248}, 16, 0.3f, Rgb(0x8C4A44));
  }

  PaintCutOut(canvas, hair, kHair);
  ShadeEdge(canvas, hair, kHairShadow, 7, 5);
  // A few strands of shine across the crown.
  for (int i = 0; i < 4; ++i) {
    const float from = 3.75f + i * 0.38f;
    canvas.Fill(
        Intersect(StrokeMask(ArcPoints({kAxis, 152}, {66, 48}, from, from + 0.26f, 6), 2, 6), hair),
        kHairShine, 0.65f);
  }
  return WithOutline(canvas, Rgb(0x1A1020), 1);
}

}  // namespace vrd::demo_art
