// The sky the two friends are watching, close up, at the moment the shooting star crosses
// it.
#include "demo/art/noise.h"
#include "demo/art/pictures.h"
#include "demo/art/sky.h"

namespace vrd::demo_art {

Canvas PaintSkyMeteor() {
  Canvas canvas(800, 600);
  PaintSkyGradient(
      canvas,
      {{0.0f, Rgb(0x03061A)}, {0.5f, Rgb(0x0E1448)}, {0.85f, Rgb(0x262766)}, {1.0f, Rgb(0x3E3478)}},
      0.1f, 4004);
  const Vec2 band_from{0, 520};
  const Vec2 band_to{800, 60};
  PaintMilkyWay(canvas, band_from, band_to, 120, 0.42f, 4005);
  StarField stars;
  stars.count = 1100;
  stars.lowest_y = 620;
  stars.band_share = 0.45f;
  stars.band_from = band_from;
  stars.band_to = band_to;
  stars.band_half_width = 80;
  stars.seed = 4006;
  PaintStars(canvas, stars);
  // The shooting star falls from the upper right towards the lower left ("across the
  // eastern sky"), and a much fainter one far behind it.
  PaintMeteor(canvas, {255, 330}, {690, 70}, 4.0f, 1.0f);
  PaintMeteor(canvas, {610, 420}, {700, 360}, 1.6f, 0.45f);
  return canvas;
}

}  // namespace vrd::demo_art
