/*
 * Paints a landscape pixel by pixel into an RGB buffer, with the choice of scene as its only
 * input. Each pixel starts with the sky's gradient and then takes glow, disc, star, far hill and
 * near hill in that order, so a later layer hides what lies behind it. No state is kept between
 * calls.
 */
#include "installer/setup/artwork.h"

#include <algorithm>
#include <cmath>

namespace vrd::installer {
namespace {

struct Colour {
  float r, g, b;
};

// t runs from 0 (all a) to 1 (all b) and is not clamped here.
Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A fixed scatter of points (the stars), the same on every run.
std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// The three weights add up to 1, so the result stays within plus or minus scale.
float HillHeight(int x, float phase, float scale) {
  const float fx = static_cast<float>(x);
  return scale * (0.55f * std::sin(fx / 61.0f + phase) + 0.3f * std::sin(fx / 23.0f + phase * 2) +
                  0.15f * std::sin(fx / 9.0f + phase * 3));
}

}  // namespace

std::vector<std::uint8_t> DrawArtwork(Artwork which) {
  const bool dusk = which == Artwork::First;
  const Colour sky_top = dusk ? Colour{12, 16, 58} : Colour{90, 160, 235};
  const Colour sky_low = dusk ? Colour{140, 70, 120} : Colour{255, 214, 160};
  const Colour far_hill = dusk ? Colour{40, 34, 78} : Colour{96, 150, 120};
  const Colour near_hill = dusk ? Colour{18, 16, 36} : Colour{52, 118, 62};
  const Colour light = dusk ? Colour{250, 246, 220} : Colour{255, 244, 190};
  const float light_x = dusk ? 380.0f : 140.0f;
  const float light_y = dusk ? 60.0f : 120.0f;
  const float light_radius = dusk ? 22.0f : 34.0f;

  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kArtworkWidth) * kArtworkHeight * 3);
  for (int y = 0; y < kArtworkHeight; ++y) {
    for (int x = 0; x < kArtworkWidth; ++x) {
      Colour c = Mix(sky_top, sky_low, static_cast<float>(y) / kArtworkHeight);
      const float dx = x - light_x;
      const float dy = y - light_y;
      // At dusk the glow falls from 0.35 at the centre to nothing at 22 * 4 = 88 pixels.
      const float distance = std::sqrt(dx * dx + dy * dy);
      // A soft glow around the moon or sun, the disc itself on top.
      c = Mix(c, light, std::clamp(0.35f * (1.0f - distance / (light_radius * 4)), 0.0f, 1.0f));
      if (distance < light_radius) {
        // The moon is a crescent: a second disc cuts it.
        const float cx = x - (light_x + 9.0f);
        const float cy = y - (light_y - 5.0f);
        // The cutting disc has its centre at (389, 55) and a radius of 18.7, so the lower left
        // edge stays lit.
        const bool cut = dusk && std::sqrt(cx * cx + cy * cy) < light_radius * 0.85f;
        if (!cut) c = light;
      }
      if (dusk && (Hash(static_cast<std::uint32_t>(y * kArtworkWidth + x)) % 900) == 0 && y < 150) {
        c = Mix(c, light, 0.9f);
      }
      // The far ridge stays between rows 147 and 183, the near one between 181 and 209.
      if (y > 165 + HillHeight(x, 0.7f, 18.0f)) c = far_hill;
      if (y > 195 + HillHeight(x + 400, 2.1f, 14.0f)) c = near_hill;
      // Pixel (10, 1) starts at byte (512 + 10) * 3 = 1566.
      std::uint8_t* out = &pixels[(static_cast<std::size_t>(y) * kArtworkWidth + x) * 3];
      out[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 255.0f));
      out[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 255.0f));
      out[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 255.0f));
    }
  }
  return pixels;
}

}  // namespace vrd::installer
