#include "demo/art/landscape.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "demo/art/noise.h"

namespace vrd::demo_art {

Mask GrassyGround(const GrassEdge& edge) {
  // The ground: the curve sampled every 4 pixels, closed along the bottom.
  std::vector<Vec2> outline;
  for (float x = edge.x_from; x <= edge.x_to + 4; x += 4) outline.push_back({x, edge.top_at(x)});
  outline.push_back({edge.x_to + 4, edge.bottom});
  outline.push_back({edge.x_from, edge.bottom});
  Mask ground = PolygonMask(outline);
  // Room above the curve for the blades.
  Mask with_blades({ground.bounds().x0, ground.bounds().y0 - static_cast<int>(edge.max_height) - 8,
                    ground.bounds().x1, ground.bounds().y1});
  with_blades.Accumulate(ground);
  Random random(edge.seed);
  for (float x = edge.x_from; x <= edge.x_to; x += edge.spacing * random.Range(0.6f, 1.4f)) {
    const float base_y = edge.top_at(x) + 2;
    // Tufts: blade height follows slow noise so the grass grows in clumps.
    const float clump = FractalNoise(x / 25.0f, 0.5f, 2, edge.seed + 5);
    const float height =
        edge.min_height + (edge.max_height - edge.min_height) * clump * random.Range(0.5f, 1.0f);
    const float lean = random.Range(-0.5f, 0.5f) * height;
    const float half_width = edge.blade_width * random.Range(0.35f, 0.6f);
    // A blade is a thin curved triangle: base, bent middle, sharp tip.
    const Vec2 tip{x + lean, base_y - height};
    const Vec2 middle_left{x - half_width * 0.6f + lean * 0.3f, base_y - height * 0.5f};
    const Vec2 middle_right{x + half_width * 0.6f + lean * 0.3f, base_y - height * 0.5f};
    with_blades.Accumulate(PolygonMask(
        {{x - half_width, base_y}, middle_left, tip, middle_right, {x + half_width, base_y}}));
  }
  return with_blades;
}

Mask TreeSilhouette(const TreeShape& tree, Mask& crown) {
  Random random(tree.seed);
  const float h = tree.height;
  const Vec2 base = tree.base;
  const PixelBounds bounds{static_cast<int>(base.x - h * 0.8f), static_cast<int>(base.y - h * 1.1f),
                           static_cast<int>(base.x + h * 0.8f), static_cast<int>(base.y + 4)};
  Mask silhouette(bounds);
  crown = Mask(bounds);
  // Trunk, slightly bent, widening at the roots.
  const Vec2 fork{base.x + h * 0.04f, base.y - h * 0.45f};
  silhouette.Accumulate(
      StrokeMask({base, {base.x - h * 0.02f, base.y - h * 0.25f}, fork}, h * 0.09f, h * 0.055f));
  silhouette.Accumulate(EllipseMask({base.x, base.y}, {h * 0.1f, h * 0.02f}));
  // Branches fanning out from the fork; each ends in a leaf cluster.
  struct Branch {
    float angle;  // from straight up, radians (negative = left)
    float length;
  };
  const Branch branches[] = {
      {-0.95f, 0.42f}, {-0.45f, 0.5f}, {0.05f, 0.55f}, {0.5f, 0.48f}, {0.95f, 0.4f}};
  std::vector<Vec2> cluster_centres;
  for (const Branch& branch : branches) {
    const Vec2 direction{std::sin(branch.angle), -std::cos(branch.angle)};
    const Vec2 end = fork + direction * (branch.length * h);
    const Vec2 bend = fork + direction * (branch.length * h * 0.5f) + Vec2{0, -h * 0.04f};
    silhouette.Accumulate(StrokeMask({fork, bend, end}, h * 0.035f, h * 0.015f));
    cluster_centres.push_back(end);
    cluster_centres.push_back(Lerp(fork, end, 0.6f) + Vec2{0, -h * 0.08f});
  }
  // Leaf clusters: many overlapping circles make a bumpy, painted-looking crown.
  for (const Vec2& centre : cluster_centres) {
    const int leaves = 14;
    for (int i = 0; i < leaves; ++i) {
      const float angle = random.Range(0.0f, 6.2832f);
      const float distance = random.Range(0.0f, h * 0.13f);
      const Vec2 at = centre + Vec2{std::cos(angle) * distance, std::sin(angle) * distance * 0.7f};
      const Mask leaf = CircleMask(at, random.Range(h * 0.04f, h * 0.085f));
      crown.Accumulate(leaf);
    }
  }
  silhouette.Accumulate(crown);
  return silhouette;
}

}  // namespace vrd::demo_art
