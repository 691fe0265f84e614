#include "demo/art/sky.h"

#include <algorithm>
#include <cmath>

#include "demo/art/noise.h"

namespace vrd::demo_art {
namespace {

// Distance of p from the infinite line through a and b, and how far along it p lies
// (0 at a, 1 at b).
void LineCoordinates(Vec2 p, Vec2 a, Vec2 b, float& across, float& along) {
  const Vec2 ab = b - a;
  const float length = std::max(Length(ab), 1e-3f);
  const Vec2 direction = ab * (1.0f / length);
  const Vec2 ap = p - a;
  along = Dot(ap, direction) / length;
  across = std::abs(ap.x * direction.y - ap.y * direction.x);
}

}  // namespace

void PaintSkyGradient(Canvas& canvas, const std::vector<GradientStop>& stops,
                      float texture_strength, std::uint32_t seed) {
  // The gradient is looked up from a table four times finer than the rows.
  const int height = canvas.height();
  const int table_size = height * 4;
  std::vector<Color> table(table_size + 1);
  for (int i = 0; i <= table_size; ++i) {
    table[i] = SampleGradient(stops, static_cast<float>(i) / table_size);
  }
  // Stretched horizontally: thin, high veils of haze rather than blobs. The haze also nudges
  // the gradient up and down a little, so its colour bands are not ruled lines.
  const SmoothField haze(canvas.width(), height, 8, [&](float x, float y) {
    return FractalNoise(x / 260.0f, y / 70.0f, 3, seed) - 0.5f;
  });
  canvas.PaintEverywhere([&](float x, float y) {
    const float h = haze.At(x, y);
    const int row = std::clamp(static_cast<int>(y * 4 + h * 40), 0, table_size);
    return Scaled(table[row], 1.0f + h * texture_strength);
  });
}

void PaintMilkyWay(Canvas& canvas, Vec2 from, Vec2 to, float half_width, float strength,
                   std::uint32_t seed) {
  const Color glow_color = Rgb(0xB8C4FF);
  const Color warm_core = Rgb(0xFFE2D0);
  const int width = canvas.width();
  const int height = canvas.height();
  // The whole band is soft, so it is computed on a grid two pixels apart and interpolated.
  struct BandLight {
    float glow;
    float core;
  };
  auto light_at = [&](float x, float y) -> BandLight {
    float across = 0, along = 0;
    LineCoordinates({x, y}, from, to, across, along);
    // The band's edge wanders so it does not look ruled.
    const float wander = ValueNoise(along * 6.0f, 0.5f, seed + 3) * 0.6f + 0.7f;
    const float relative = across / (half_width * wander);
    const float profile = std::exp(-relative * relative);
    if (profile < 0.01f) return {0, 0};
    const float clumps = FractalNoise(x / 55.0f, y / 55.0f, 4, seed);
    const float dust = FractalNoise(x / 30.0f, y / 30.0f, 3, seed + 11);
    // The dark lane is strongest in the middle of the band, patchy along it.
    const float middle = across / (half_width * 0.25f);
    const float lane = std::exp(-middle * middle) * std::clamp((dust - 0.35f) * 2.5f, 0.0f, 1.0f);
    const float brightness = profile * std::clamp(clumps * 1.6f - 0.35f, 0.0f, 1.0f);
    const float inner = across / (half_width * 0.4f);
    return {brightness * (1.0f - 0.75f * lane),
            brightness * std::exp(-inner * inner) * (1.0f - lane)};
  };
  const SmoothField glow(width, height, 2, [&](float x, float y) { return light_at(x, y).glow; });
  const SmoothField core(width, height, 2, [&](float x, float y) { return light_at(x, y).core; });
  Mask glow_mask({0, 0, width, height});
  Mask core_mask({0, 0, width, height});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      glow_mask.Cell(x, y) = glow.At(x + 0.5f, y + 0.5f);
      core_mask.Cell(x, y) = core.At(x + 0.5f, y + 0.5f);
    }
  }
  canvas.AddLight(glow_mask, glow_color, strength);
  canvas.AddLight(core_mask, warm_core, strength * 0.5f);
}

void PaintStars(Canvas& canvas, const StarField& field) {
  Random random(field.seed);
  const Color tints[] = {Rgb(0xFFFFFF), Rgb(0xCFDBFF), Rgb(0xFFF1D6), Rgb(0xE4E9FF), Rgb(0xFFD9B8)};
  for (int i = 0; i < field.count; ++i) {
    Vec2 position;
    if (random.Unit() < field.band_share) {
      // Near the band: a point along it plus a Gaussian-ish offset across it.
      const float along = random.Range(-0.1f, 1.1f);
      const Vec2 base = Lerp(field.band_from, field.band_to, along);
      const Vec2 ab = field.band_to - field.band_from;
      const Vec2 normal = Vec2{-ab.y, ab.x} * (1.0f / std::max(Length(ab), 1e-3f));
      const float offset =
          (random.Unit() + random.Unit() + random.Unit() - 1.5f) * field.band_half_width;
      position = base + normal * offset;
    } else {
      position = {random.Range(0, static_cast<float>(canvas.width())),
                  random.Range(0, field.lowest_y)};
    }
    // Most stars are faint; a few are bright (a steep power law, as in a real sky).
    const float magnitude = std::pow(random.Unit(), 4.0f);
    const Color tint = tints[random.Next() % 5];
    if (position.y > field.lowest_y) continue;
    const float fade = std::clamp((field.lowest_y - position.y) / field.horizon_fade, 0.0f, 1.0f);
    const float brightness = (0.25f + 0.9f * magnitude) * field.brightness * fade;
    if (brightness <= 0.01f) continue;
    canvas.AddGlow(position, 0.55f + 0.9f * magnitude, tint, brightness * 1.6f);
    if (magnitude > 0.3f)
      canvas.AddGlow(position, 3.0f + 6.0f * magnitude, tint, brightness * 0.18f);
    if (magnitude > 0.88f) {
      // The brightest few get faint cross-shaped spikes, like starlight through a lens.
      for (const Vec2 direction : {Vec2{1, 0}, Vec2{0, 1}}) {
        const float reach = 4.0f + 8.0f * magnitude;
        const Mask spike = Unite(StrokeMask({position - direction * reach, position}, 0.1f, 1.4f),
                                 StrokeMask({position, position + direction * reach}, 1.4f, 0.1f));
        canvas.AddLight(spike, tint, 0.45f * brightness);
      }
    }
  }
}

void PaintMeteor(Canvas& canvas, Vec2 head, Vec2 tail, float head_width, float strength) {
  const Color core_color = Rgb(0xFFFFFF);
  const Color trail_color = Rgb(0xA9D4FF);
  // Painted per pixel rather than from stroke pieces: overlapping pieces would add up into
  // beads along the streak.
  const float reach = head_width * 6.0f + 2.0f;
  const PixelBounds bounds{static_cast<int>(std::floor(std::min(head.x, tail.x) - reach)),
                           static_cast<int>(std::floor(std::min(head.y, tail.y) - reach)),
                           static_cast<int>(std::ceil(std::max(head.x, tail.x) + reach)),
                           static_cast<int>(std::ceil(std::max(head.y, tail.y) + reach))};
  Mask core(bounds);
  Mask glow(bounds);
  for (int y = bounds.y0; y < bounds.y1; ++y) {
    for (int x = bounds.x0; x < bounds.x1; ++x) {
      float across = 0, along = 0;
      LineCoordinates({x + 0.5f, y + 0.5f}, head, tail, across, along);
      // Behind the head the streak starts with a short rounded taper.
      const float before_head = std::max(0.0f, -along) * Length(tail - head);
      along = std::clamp(along, 0.0f, 1.0f);
      const float distance = std::sqrt(across * across + before_head * before_head);
      const float remaining = 1.0f - along;
      const float half_width = 0.5f * head_width * remaining + 0.3f;
      const float fade = remaining * remaining;
      core.Cell(x, y) = std::clamp(half_width + 0.5f - distance, 0.0f, 1.0f) * fade;
      glow.Cell(x, y) = std::exp(-std::pow(distance / (half_width * 5.0f), 2.0f)) * fade;
    }
  }
  canvas.AddLight(glow, trail_color, 0.35f * strength);
  canvas.AddLight(core, core_color, 1.0f * strength);
  canvas.AddGlow(head, head_width * 1.5f, core_color, 0.9f * strength);
  canvas.AddGlow(head, head_width * 6.0f, trail_color, 0.3f * strength);
}

}  // namespace vrd::demo_art
