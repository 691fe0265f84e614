/*
 * Turns premultiplied canvas pixels back into plain colour and alpha, which SideBySide samples to
 * fill a picture twice as wide.
 */
#include "demo/art/sprite_layout.h"

namespace vrd::demo_art {

Color ColourAt(const Canvas& canvas, int x, int y) {
  const Canvas::Pixel& p = canvas.At(x, y);
  // Guards the division below, where red 0.25 at alpha 0.5 becomes 0.5.
  if (p.a <= 0.0f) return {0, 0, 0};
  return {p.r / p.a, p.g / p.a, p.b / p.a};
}

float AlphaAt(const Canvas& canvas, int x, int y) {
  return canvas.At(x, y).a;
}

Canvas SideBySide(const Canvas& look) {
  const int half = look.width();
  Canvas out(half * 2, look.height());
  out.PaintEverywhere([&](float fx, float fy) {
    const int x = static_cast<int>(fx);
    const int y = static_cast<int>(fy);
    // With a look 100 wide, output column 130 shows the alpha of column 30.
    return x < half ? ColourAt(look, x, y) : Grey(AlphaAt(look, x - half, y));
  });
  return out;
}

}  // namespace vrd::demo_art
