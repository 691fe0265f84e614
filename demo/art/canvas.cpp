/*
 * Paints soft-edged shapes, light and other canvases onto a picture of float pixels, then turns it
 * into 8-bit RGB or RGBA. Colours are stored already multiplied by their alpha, which is why
 * DrawOver adds the source's colour unscaled and ToRgba8 divides by alpha at the end. The painting
 * methods change the shared pixels at once, so the order of calls decides the picture. The export
 * methods only read the pixels, and their noise depends on position alone.
 */
#include "demo/art/canvas.h"

#include <algorithm>
#include <cmath>

#include "demo/art/noise.h"

namespace vrd::demo_art {
namespace {

// With a dither of 0.5 this rounds to the nearest byte; with noise, 127.5 becomes 127 or 128
// depending on the pixel. The clamp comes before the cast because converting a float outside the
// byte's range is undefined.
std::uint8_t ToByte(float value, float dither) {
  return static_cast<std::uint8_t>(std::clamp(std::floor(value * 255.0f + dither), 0.0f, 255.0f));
}

// Triangular noise in [0, 1) around 0.5: the sum of two uniform values, which hides banding
// better than uniform noise of the same strength.
float DitherAt(int x, int y) {
  return 0.5f * (TiledGrain(x, y) + TiledGrain(x + 29, y + 41));
}

}  // namespace

// The stops must be sorted by ascending position. Positions outside their range take the nearest
// end's colour, and an empty list gives a default Color. Two stops at one position make a hard
// edge, where that exact position takes the earlier stop's colour.
Color SampleGradient(const std::vector<GradientStop>& stops, float position) {
  if (stops.empty()) return {};
  if (position <= stops.front().position) return stops.front().color;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (position <= stops[i].position) {
      const float span = stops[i].position - stops[i - 1].position;
      float t = span > 0 ? (position - stops[i - 1].position) / span : 1.0f;
      // For example, a quarter of the way gives 0.0625 x 2.5, about 0.16, while the middle stays
      // at 0.5.
      t = t * t * (3 - 2 * t);  // smoothstep: no visible kinks at the stops
      return Mix(stops[i - 1].color, stops[i].color, t);
    }
  }
  return stops.back().color;
}

// Starts fully transparent. The width is widened before the multiplication so that the pixel count
// is not computed in int.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * height, Pixel{0, 0, 0, 0}) {}

// The upper ends are exclusive. A box wholly outside the canvas comes back with its end at or
// before its start, and the callers' loops then do nothing.
PixelBounds Canvas::Clipped(const PixelBounds& b) const {
  return {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, width_), std::min(b.y1, height_)};
}

void Canvas::Fill(const Mask& mask, Color color, float opacity) {
  FillShaded(
      mask, [color](float, float) { return color; }, opacity);
}

void Canvas::FillAtop(const Mask& mask, Color color, float opacity) {
  const PixelBounds b = Clipped(mask.bounds());
  for (int y = b.y0; y < b.y1; ++y) {
    for (int x = b.x0; x < b.x1; ++x) {
      Pixel& dst = pixels_[Index(x, y)];
      const float alpha = mask.At(x, y) * opacity * dst.a;
      // Because `alpha` includes the canvas's own alpha, transparent pixels are skipped here and
      // paint cannot spill outside what is already drawn.
      if (alpha <= 0.0f) continue;
      const float keep = 1.0f - alpha;
      // The alpha stays as it was: only the colour of covered pixels changes.
      dst.r = color.r * alpha + dst.r * keep;
      dst.g = color.g * alpha + dst.g * keep;
      dst.b = color.b * alpha + dst.b * keep;
    }
  }
}

void Canvas::AddLight(const Mask& mask, Color color, float strength) {
  const PixelBounds b = Clipped(mask.bounds());
  for (int y = b.y0; y < b.y1; ++y) {
    for (int x = b.x0; x < b.x1; ++x) {
      const float amount = mask.At(x, y) * strength;
      if (amount <= 0.0f) continue;
      Pixel& dst = pixels_[Index(x, y)];
      // Moves each channel towards the pixel's alpha, which is white at that coverage. With alpha
      // 1, a red of 0.2 and a share of 0.5 gives 0.6. Capping the share at 1 stops strong light
      // from overshooting, and empty pixels stay empty.
      dst.r += (dst.a - dst.r) * std::min(color.r * amount, 1.0f);
      dst.g += (dst.a - dst.g) * std::min(color.g * amount, 1.0f);
      dst.b += (dst.a - dst.b) * std::min(color.b * amount, 1.0f);
    }
  }
}

// A Gaussian glow: at one radius from the centre about 37 % of the strength is left. The radius
// must not be zero, since its square is a divisor.
void Canvas::AddGlow(Vec2 centre, float radius, Color color, float strength) {
  // Beyond 2.5 radii the glow is below 1/500: not worth the exp() calls.
  const float reach = radius * 2.5f;
  const PixelBounds b = Clipped({static_cast<int>(std::floor(centre.x - reach)),
                                 static_cast<int>(std::floor(centre.y - reach)),
                                 static_cast<int>(std::ceil(centre.x + reach)) + 1,
                                 static_cast<int>(std::ceil(centre.y + reach)) + 1});
  const float inverse_r2 = 1.0f / (radius * radius);
  for (int y = b.y0; y < b.y1; ++y) {
    for (int x = b.x0; x < b.x1; ++x) {
      // Distances run from the middle of the pixel, hence the half.
      const float dx = x + 0.5f - centre.x;
      const float dy = y + 0.5f - centre.y;
      const float amount = strength * std::exp(-(dx * dx + dy * dy) * inverse_r2);
      // For a colour channel of at most 1 this is under a quarter of one 8-bit level.
      if (amount < 1.0f / 1024) continue;
      Pixel& dst = pixels_[Index(x, y)];
      dst.r += (dst.a - dst.r) * std::min(color.r * amount, 1.0f);
      dst.g += (dst.a - dst.g) * std::min(color.g * amount, 1.0f);
      dst.b += (dst.a - dst.b) * std::min(color.b * amount, 1.0f);
    }
  }
}

// Goes over the whole canvas rather than the mask's bounds, because pixels outside the mask have
// to be changed too. Colour and alpha shrink by the same factor, so they still belong together.
void Canvas::KeepOnly(const Mask& mask) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const float keep = mask.At(x, y);
      Pixel& p = pixels_[Index(x, y)];
      p = {p.r * keep, p.g * keep, p.b * keep, p.a * keep};
    }
  }
}

// The offset may be negative: clipping keeps x - dx and y - dy inside the source. The source
// should be another canvas, since a shifted copy onto itself could read pixels already
// overwritten.
void Canvas::DrawOver(const Canvas& source, int dx, int dy) {
  const PixelBounds b = Clipped({dx, dy, dx + source.width(), dy + source.height()});
  for (int y = b.y0; y < b.y1; ++y) {
    for (int x = b.x0; x < b.x1; ++x) {
      const Pixel& src = source.At(x - dx, y - dy);
      Pixel& dst = pixels_[Index(x, y)];
      const float keep = 1.0f - src.a;
      dst = {src.r + dst.r * keep, src.g + dst.g * keep, src.b + dst.b * keep,
             src.a + dst.a * keep};
    }
  }
}

// The mask is a copy, so later painting on the canvas does not change it.
Mask Canvas::AlphaMask() const {
  Mask mask({0, 0, width_, height_});
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) mask.Cell(x, y) = pixels_[Index(x, y)].a;
  }
  return mask;
}

// Alpha is left out and the colours are not divided by it, so partly transparent pixels look as if
// laid over black.
std::vector<std::uint8_t> Canvas::ToRgb8() const {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(pixels_.size() * 3);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Pixel& p = pixels_[Index(x, y)];
      // One noise value serves all three channels, so the dither shifts brightness rather than
      // tint.
      const float dither = DitherAt(x, y);
      bytes.push_back(ToByte(p.r, dither));
      bytes.push_back(ToByte(p.g, dither));
      bytes.push_back(ToByte(p.b, dither));
    }
  }
  return bytes;
}

std::vector<std::uint8_t> Canvas::ToRgba8() const {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(pixels_.size() * 4);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Pixel& p = pixels_[Index(x, y)];
      const std::uint8_t alpha = ToByte(p.a, 0.5f);
      // Testing the rounded byte instead of the float also catches tiny alphas: anything under
      // 1/510 ends here, so the division below never meets zero.
      if (alpha == 0) {
        bytes.insert(bytes.end(), {0, 0, 0, 0});
        continue;
      }
      const float dither = DitherAt(x, y);
      const float inverse = 1.0f / p.a;
      // Undoes the multiplication by alpha: a stored red of 0.3 at alpha 0.5 is written as 0.6,
      // which is 153.
      bytes.push_back(ToByte(p.r * inverse, dither));
      bytes.push_back(ToByte(p.g * inverse, dither));
      bytes.push_back(ToByte(p.b * inverse, dither));
      bytes.push_back(alpha);
    }
  }
  return bytes;
}

}  // namespace vrd::demo_art
