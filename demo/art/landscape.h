// Ground shapes shared by the hill backgrounds and the event picture: a grassy ground whose
// top edge follows a height curve and bristles with blades, and a lone broad-leaved tree.
#pragma once

#include <cstdint>
#include <functional>

#include "demo/art/canvas.h"
#include "demo/art/mask.h"

namespace vrd::demo_art {

struct GrassEdge {
  // Height of the ground's top edge at x.
  std::function<float(float)> top_at;
  float x_from = 0;
  float x_to = 800;
  float bottom = 600;
  // Blades every `spacing` pixels, `min_height`..`max_height` tall.
  float spacing = 2.5f;
  float min_height = 4;
  float max_height = 14;
  float blade_width = 3;
  std::uint32_t seed = 1;
};
// The ground below the curve plus its blades, as one mask.
Mask GrassyGround(const GrassEdge& edge);

struct TreeShape {
  Vec2 base;  // where the trunk meets the ground
  float height = 150;
  std::uint32_t seed = 1;
};
// Trunk, branches and leaf clusters of a tree, as one silhouette mask; `crown` receives the
// leaf clusters alone (for lighting their edge).
Mask TreeSilhouette(const TreeShape& tree, Mask& crown);

}  // namespace vrd::demo_art
