// Night-sky painting shared by the backgrounds and the event picture: gradients with a
// little cloud texture, star fields, the milky way and shooting stars.
#pragma once

#include <cstdint>
#include <vector>

#include "demo/art/canvas.h"

namespace vrd::demo_art {

// Fills the whole canvas with a vertical gradient (positions are fractions of the height)
// broken up by faint large-scale noise, the way a painted wash is never perfectly even.
void PaintSkyGradient(Canvas& canvas, const std::vector<GradientStop>& stops,
                      float texture_strength, std::uint32_t seed);

// A soft band of light from `from` to `to` (beyond both ends) with clumpy brightness and a
// darker dust lane along its middle.
void PaintMilkyWay(Canvas& canvas, Vec2 from, Vec2 to, float half_width, float strength,
                   std::uint32_t seed);

struct StarField {
  int count = 300;
  // Stars are placed above this line only (the ground hides the rest anyway).
  float lowest_y = 600;
  // Overall brightness; dusk skies use less.
  float brightness = 1.0f;
  // Fraction of the stars pulled towards the milky-way band (0 = evenly spread).
  float band_share = 0.0f;
  Vec2 band_from;
  Vec2 band_to;
  float band_half_width = 60;
  // Stars fade out towards `lowest_y` over this many pixels (haze near the horizon).
  float horizon_fade = 80;
  std::uint32_t seed = 1;
};
void PaintStars(Canvas& canvas, const StarField& field);

// A shooting star: a thin streak that is brightest and widest at `head`, fading along the
// tail towards `tail`, with a glow around the head.
void PaintMeteor(Canvas& canvas, Vec2 head, Vec2 tail, float head_width, float strength);

}  // namespace vrd::demo_art
