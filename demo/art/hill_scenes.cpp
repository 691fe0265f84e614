// The stargazing hill, at night and at dusk: the same ground, tree and distant town under
// two different skies.
#include <algorithm>
#include <cmath>
#include <vector>

#include "demo/art/landscape.h"
#include "demo/art/noise.h"
#include "demo/art/pictures.h"
#include "demo/art/sky.h"

namespace vrd::demo_art {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Everything that differs between the night and the dusk picture.
struct HillLook {
  std::vector<GradientStop> sky;
  float sky_texture = 0.08f;
  int star_count = 0;
  float star_brightness = 1.0f;
  float star_lowest_y = 450;
  float milky_way = 0.0f;
  Color ridge;            // the far hills behind the town
  Color town_glow;        // light of the town on the haze above it
  float town_lights = 1;  // how many of the town's lights are on (0..1)
  Color hill_rim;         // sky light catching the crest
  Color hill_top;
  Color hill_bottom;
  Color tree;
  Color tree_rim;
  std::uint32_t seed = 1;
};

// The crest of the hill: a broad rise peaking right of centre, with small bumps.
float HillTop(float x) {
  const float rise = std::exp(-std::pow((x - 560.0f) / 300.0f, 2.0f));
  const float bumps = (FractalNoise(x / 70.0f, 3.5f, 2, 41) - 0.5f) * 14.0f;
  return 604.0f - 192.0f * rise + bumps;
}

// The far ridge on the horizon, behind the town.
float RidgeTop(float x) {
  return 452.0f + (FractalNoise(x / 110.0f, 1.5f, 3, 77) - 0.5f) * 34.0f +
         std::sin(x / 160.0f) * 6.0f;
}

void PaintDistantTown(Canvas& canvas, const HillLook& look) {
  // The far ridge, hazy near its top.
  std::vector<Vec2> ridge_outline;
  for (float x = -4; x <= kWidth + 4; x += 4) ridge_outline.push_back({x, RidgeTop(x)});
  ridge_outline.push_back({kWidth + 4.0f, kHeight});
  ridge_outline.push_back({-4, kHeight});
  const Color haze = SampleGradient(look.sky, 0.8f);
  std::vector<float> ridge(kWidth + 1);
  for (int x = 0; x <= kWidth; ++x) ridge[x] = RidgeTop(x + 0.5f);
  canvas.FillShaded(PolygonMask(ridge_outline), [&](float x, float y) {
    const float top = ridge[std::clamp(static_cast<int>(x), 0, kWidth)];
    const float depth = std::clamp((y - top) / 70.0f, 0.0f, 1.0f);
    return Mix(Mix(look.ridge, haze, 0.35f), look.ridge, depth);
  });
  // The town's glow on the haze, then its lights: warm dots, denser towards the middle of
  // the town, on a few rows that read as streets.
  Mask glow = EllipseMask({200, 482}, {230, 26}).Blurred(10);
  canvas.AddLight(glow, look.town_glow, 0.5f);
  Random random(look.seed + 100);
  const Color light_colors[] = {Rgb(0xFFD58A), Rgb(0xFFB561), Rgb(0xFFF0C8), Rgb(0xFF9F5A),
                                Rgb(0xCFE3FF)};
  const int count = 220;
  for (int i = 0; i < count; ++i) {
    const float spread = random.Unit() + random.Unit() - 1.0f;  // triangular: dense centre
    const Vec2 at{200.0f + spread * 260.0f, 472.0f + random.Range(0.0f, 26.0f)};
    if (at.y < RidgeTop(at.x) + 4 || random.Unit() > look.town_lights) continue;
    const Color color = light_colors[random.Next() % 5];
    const float strength = random.Range(0.35f, 1.0f);
    canvas.AddGlow(at, random.Range(0.5f, 1.0f), color, strength);
    canvas.AddGlow(at, random.Range(2.5f, 4.5f), color, strength * 0.12f);
  }
}

void PaintHillAndTree(Canvas& canvas, const HillLook& look) {
  // The crest height per pixel column, and the grass texture: long vertical streaks (grass
  // seen from afar), both computed once rather than per pixel.
  std::vector<float> crest(kWidth + 1);
  for (int x = 0; x <= kWidth; ++x) crest[x] = HillTop(x + 0.5f);
  const SmoothField streaks(kWidth, kHeight, 2, [&](float x, float y) {
    return FractalNoise(x / 6.0f, y / 40.0f, 3, look.seed + 9) - 0.5f;
  });
  GrassEdge edge;
  edge.top_at = HillTop;
  edge.x_from = -10;
  edge.x_to = kWidth + 10;
  edge.bottom = kHeight;
  edge.seed = look.seed + 200;
  canvas.FillShaded(GrassyGround(edge), [&](float x, float y) {
    const float depth = std::max(y - crest[std::clamp(static_cast<int>(x), 0, kWidth)], 0.0f);
    // Sky light on the crest fades within a few pixels; below, the ground darkens slowly.
    const float rim = std::exp(-depth / 5.0f);
    const Color body = Mix(look.hill_top, look.hill_bottom, std::clamp(depth / 170.0f, 0.0f, 1.0f));
    const float lift = 1.0f + streaks.At(x, y) * 0.25f;
    return Mix(Scaled(body, lift), look.hill_rim, rim * 0.6f);
  });

  TreeShape tree;
  tree.base = {628, HillTop(628) + 3};
  tree.height = 165;
  tree.seed = look.seed + 300;
  Mask crown;
  const Mask silhouette = TreeSilhouette(tree, crown);
  canvas.Fill(silhouette, look.tree);
  // Light from the sky catches the upper-left edges of the leaf clusters.
  canvas.Fill(Subtract(crown, crown.Shifted(3, 4)), look.tree_rim, 0.4f);
}

Canvas PaintHill(const HillLook& look) {
  Canvas canvas(kWidth, kHeight);
  PaintSkyGradient(canvas, look.sky, look.sky_texture, look.seed);
  const Vec2 band_from{90, 0};
  const Vec2 band_to{760, 470};
  if (look.milky_way > 0)
    PaintMilkyWay(canvas, band_from, band_to, 85, look.milky_way, look.seed + 1);
  StarField stars;
  stars.count = look.star_count;
  stars.lowest_y = look.star_lowest_y;
  stars.brightness = look.star_brightness;
  stars.band_share = look.milky_way > 0 ? 0.35f : 0.0f;
  stars.band_from = band_from;
  stars.band_to = band_to;
  stars.band_half_width = 55;
  stars.seed = look.seed + 2;
  PaintStars(canvas, stars);
  PaintDistantTown(canvas, look);
  PaintHillAndTree(canvas, look);
  return canvas;
}

// Thin clouds lit from below by the set sun.
void PaintDuskClouds(Canvas& canvas, std::uint32_t seed) {
  const SmoothField noise(kWidth, kHeight, 4, [&](float x, float y) {
    return FractalNoise(x / 210.0f, y / 26.0f, 4, seed);
  });
  Mask clouds({0, 120, kWidth, 420});
  for (int y = 120; y < 420; ++y) {
    const float from_middle = (y - 300.0f) / 90.0f;
    const float band = std::exp(-from_middle * from_middle);
    for (int x = 0; x < kWidth; ++x) {
      clouds.Cell(x, y) =
          std::clamp((noise.At(x + 0.5f, y + 0.5f) - 0.52f) * 5.0f, 0.0f, 1.0f) * band;
    }
  }
  canvas.FillShaded(
      clouds,
      [](float, float y) {
        const float low = std::clamp((y - 200.0f) / 200.0f, 0.0f, 1.0f);
        return Mix(Rgb(0x6A3E78), Rgb(0xF08C6E), low);
      },
      0.75f);
  // Their sunlit undersides.
  canvas.Fill(Subtract(clouds, clouds.Shifted(0, -3)), Rgb(0xFFC690), 0.5f);
}

}  // namespace

Canvas PaintHillNight() {
  HillLook look;
  look.sky = {{0.0f, Rgb(0x060A24)},
              {0.45f, Rgb(0x15195A)},
              {0.7f, Rgb(0x2B2A78)},
              {0.8f, Rgb(0x463C88)},
              {1.0f, Rgb(0x3A3470)}};
  look.star_count = 650;
  look.star_brightness = 1.0f;
  look.star_lowest_y = 470;
  look.milky_way = 0.3f;
  look.ridge = Rgb(0x1A1B45);
  look.town_glow = Rgb(0xFFB070);
  look.town_lights = 1.0f;
  look.hill_rim = Rgb(0x4A5E86);
  look.hill_top = Rgb(0x14223A);
  look.hill_bottom = Rgb(0x070B16);
  look.tree = Rgb(0x060913);
  look.tree_rim = Rgb(0x2E3D63);
  look.seed = 1001;
  return PaintHill(look);
}

Canvas PaintHillDusk() {
  HillLook look;
  look.sky = {{0.0f, Rgb(0x241A4E)},  {0.3f, Rgb(0x4E2E72)}, {0.55f, Rgb(0xA04D7A)},
              {0.72f, Rgb(0xE6805E)}, {0.8f, Rgb(0xFFB86A)}, {1.0f, Rgb(0xFFCF8A)}};
  look.sky_texture = 0.05f;
  look.star_count = 40;
  look.star_brightness = 0.7f;
  look.star_lowest_y = 190;
  look.milky_way = 0.0f;
  look.ridge = Rgb(0x5A3A62);
  look.town_glow = Rgb(0xFFC080);
  look.town_lights = 0.35f;
  look.hill_rim = Rgb(0xE09A7A);
  look.hill_top = Rgb(0x3A2440);
  look.hill_bottom = Rgb(0x1A1024);
  look.tree = Rgb(0x1E1226);
  look.tree_rim = Rgb(0xC0705E);
  look.seed = 2002;
  Canvas canvas(kWidth, kHeight);
  PaintSkyGradient(canvas, look.sky, look.sky_texture, look.seed);
  // The sun has just set behind the far ridge, left of the town.
  canvas.AddGlow({150, 470}, 160, Rgb(0xFFD8A0), 0.45f);
  canvas.AddGlow({150, 470}, 45, Rgb(0xFFF2D0), 0.5f);
  PaintDuskClouds(canvas, look.seed + 50);
  StarField stars;
  stars.count = look.star_count;
  stars.lowest_y = look.star_lowest_y;
  stars.brightness = look.star_brightness;
  stars.horizon_fade = 120;
  stars.seed = look.seed + 2;
  PaintStars(canvas, stars);
  PaintDistantTown(canvas, look);
  PaintHillAndTree(canvas, look);
  return canvas;
}

}  // namespace vrd::demo_art
