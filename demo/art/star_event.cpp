// The event illustration: the two friends lying in the grass, seen from behind their heads,
// as the shooting star crosses the sky and Mina points at it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "demo/art/landscape.h"
#include "demo/art/noise.h"
#include "demo/art/pictures.h"
#include "demo/art/sky.h"

namespace vrd::demo_art {
namespace {

constexpr int kSize = 600;

void PaintSky(Canvas& canvas) {
  PaintSkyGradient(
      canvas,
      {{0.0f, Rgb(0x050820)}, {0.5f, Rgb(0x121A52)}, {0.8f, Rgb(0x2C2C70)}, {1.0f, Rgb(0x3A3378)}},
      0.1f, 5005);
  const Vec2 band_from{0, 430};
  const Vec2 band_to{600, 40};
  PaintMilkyWay(canvas, band_from, band_to, 95, 0.38f, 5006);
  StarField stars;
  stars.count = 700;
  stars.lowest_y = 520;
  stars.band_share = 0.4f;
  stars.band_from = band_from;
  stars.band_to = band_to;
  stars.band_half_width = 70;
  stars.seed = 5007;
  PaintStars(canvas, stars);
  PaintMeteor(canvas, {250, 205}, {540, 60}, 4.5f, 1.0f);
}

// Back of a head with long dark hair fanned out on the grass, the scarf just showing.
void PaintMina(Canvas& canvas) {
  const Color hair = Rgb(0x221B2B);
  const Color hair_shine = Rgb(0x4E4268);
  canvas.Fill(PolygonMask(Path({160, 600})
                              .CubicTo({150, 540}, {170, 470}, {230, 462})
                              .CubicTo({290, 470}, {306, 540}, {300, 600})
                              .points()),
              hair);
  canvas.Fill(EllipseMask({232, 520}, {56, 62}), hair);
  canvas.Fill(StrokeMask(Path({196, 486}).QuadTo({232, 468}, {266, 488}).points(), 3, 6),
              hair_shine, 0.7f);
  canvas.Fill(StrokeMask(Path({206, 505}).QuadTo({232, 494}, {256, 506}).points(), 2, 4),
              hair_shine, 0.4f);
  // Her raised arm, pointing at the shooting star.
  const Color sleeve = Rgb(0x8C4A62);
  const Color skin = Rgb(0xFCE4D4);
  canvas.Fill(StrokeMask({{296, 600}, {288, 510}, {276, 440}}, 28, 22), sleeve);
  canvas.Fill(StrokeMask({{290, 520}, {280, 450}}, 6, 4), Rgb(0xA8647C), 0.6f);
  canvas.Fill(EllipseMask({274, 418}, {10, 13}, -0.2f), skin);
  canvas.Fill(StrokeMask({{272, 410}, {268, 386}}, 6, 5), skin);         // the pointing finger
  canvas.Fill(EllipseMask({277, 434}, {13, 6}, -0.15f), Rgb(0xF4ECDC));  // mitten-like cuff
}

// Back of a head with short spiky brown hair, the jacket's collar below it.
void PaintSorato(Canvas& canvas) {
  const Color hair = Rgb(0x563826);
  const Color hair_shadow = Rgb(0x352116);
  canvas.Fill(PolygonMask({{318, 600}, {336, 566}, {428, 562}, {446, 600}}), Rgb(0xC38A3A));
  // A round head with a fan of spikes around its top half.
  const Vec2 centre{382, 532};
  std::vector<Vec2> spikes{centre};
  for (int i = 0; i < 17; ++i) {
    const float angle = 3.0f + 3.4f * i / 16.0f;
    const float radius = i % 2 ? 66.0f : 50.0f;
    spikes.push_back(
        {centre.x + radius * std::cos(angle), centre.y + radius * 0.9f * std::sin(angle)});
  }
  const Mask head = Unite(EllipseMask(centre, {54, 50}), PolygonMask(spikes));
  canvas.Fill(head, hair);
  canvas.Fill(Subtract(head, head.Shifted(-6, -6)), hair_shadow);
}

}  // namespace

Canvas PaintStarEvent() {
  Canvas canvas(kSize, kSize);
  PaintSky(canvas);

  // Distant hill line and the tree, small, at the edge of the view.
  GrassEdge far_hill;
  far_hill.top_at = [](float x) {
    return 470.0f - 40.0f * std::exp(-std::pow((x - 520) / 160, 2.0f));
  };
  far_hill.x_from = -10;
  far_hill.x_to = kSize + 10;
  far_hill.bottom = kSize;
  far_hill.max_height = 6;
  far_hill.seed = 5008;
  canvas.Fill(GrassyGround(far_hill), Rgb(0x0F1830));
  TreeShape tree;
  tree.base = {540, 434};
  tree.height = 90;
  tree.seed = 5009;
  Mask crown;
  canvas.Fill(TreeSilhouette(tree, crown), Rgb(0x080C1A));

  PaintMina(canvas);
  PaintSorato(canvas);

  // Tall grass in front of them, blades catching a little starlight.
  GrassEdge grass;
  grass.top_at = [](float x) { return 575.0f + 10.0f * std::sin(x / 50.0f); };
  grass.x_from = -10;
  grass.x_to = kSize + 10;
  grass.bottom = kSize;
  grass.min_height = 10;
  grass.max_height = 46;
  grass.blade_width = 5;
  grass.spacing = 4;
  grass.seed = 5010;
  canvas.FillShaded(GrassyGround(grass), [](float, float y) {
    return Mix(Rgb(0x2A3F5A), Rgb(0x0A1020), std::clamp((y - 540) / 60.0f, 0.0f, 1.0f));
  });

  // A rounded frame with a thin light border, so the picture sits on any background.
  const Mask frame = PolygonMask(Path({24, 4})
                                     .LineTo({576, 4})
                                     .QuadTo({596, 4}, {596, 24})
                                     .LineTo({596, 576})
                                     .QuadTo({596, 596}, {576, 596})
                                     .LineTo({24, 596})
                                     .QuadTo({4, 596}, {4, 576})
                                     .LineTo({4, 24})
                                     .QuadTo({4, 4}, {24, 4})
                                     .points());
  canvas.KeepOnly(frame);
  const Mask inner = PolygonMask(Path({26, 7})
                                     .LineTo({574, 7})
                                     .QuadTo({593, 7}, {593, 26})
                                     .LineTo({593, 574})
                                     .QuadTo({593, 593}, {574, 593})
                                     .LineTo({26, 593})
                                     .QuadTo({7, 593}, {7, 574})
                                     .LineTo({7, 26})
                                     .QuadTo({7, 7}, {26, 7})
                                     .points());
  canvas.Fill(Subtract(frame, inner), Rgb(0xE8E4FF), 0.9f);
  return canvas;
}

}  // namespace vrd::demo_art
