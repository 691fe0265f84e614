// A small floating-point raster the demo pictures are painted on: colours, source-over
// painting through coverage masks, additive glows, and dithered 8-bit export.
#pragma once

#include <cstdint>
#include <vector>

#include "demo/art/geometry.h"
#include "demo/art/mask.h"

namespace vrd::demo_art {

// Non-premultiplied colour, components 0..1 in the picture's own (sRGB) space: the art is
// mixed the way a painter mixes, not in linear light.
struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
};

constexpr Color Rgb(std::uint32_t hex) {
  return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f,
          static_cast<float>((hex >> 8) & 0xFF) / 255.0f, static_cast<float>(hex & 0xFF) / 255.0f};
}
inline Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Color Scaled(Color c, float s) {
  return {c.r * s, c.g * s, c.b * s};
}

// A vertical (or any 1-D) colour ramp: stops sorted by position.
struct GradientStop {
  float position;
  Color color;
};
Color SampleGradient(const std::vector<GradientStop>& stops, float position);

class Canvas {
 public:
  // Premultiplied RGBA, so that painting and compositing are plain weighted sums. Kept
  // trivial (no member initializers) so that clearing a canvas is a plain fill, which
  // matters in unoptimized sanitizer builds.
  struct Pixel {
    float r;
    float g;
    float b;
    float a;
  };

  // A fully transparent canvas.
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  const Pixel& At(int x, int y) const { return pixels_[Index(x, y)]; }

  // Paints every pixel opaque with `paint(x, y)` (x, y at the pixel centre).
  template <class PaintFn>
  void PaintEverywhere(PaintFn paint) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const Color c = paint(x + 0.5f, y + 0.5f);
        pixels_[Index(x, y)] = {c.r, c.g, c.b, 1.0f};
      }
    }
  }

  // Source-over painting of `paint(x, y)` through the mask.
  template <class PaintFn>
  void FillShaded(const Mask& mask, PaintFn paint, float opacity = 1.0f) {
    const PixelBounds b = Clipped(mask.bounds());
    for (int y = b.y0; y < b.y1; ++y) {
      for (int x = b.x0; x < b.x1; ++x) {
        const float alpha = mask.At(x, y) * opacity;
        if (alpha <= 0.0f) continue;
        BlendOver(pixels_[Index(x, y)], paint(x + 0.5f, y + 0.5f), alpha);
      }
    }
  }

  void Fill(const Mask& mask, Color color, float opacity = 1.0f);
  // Paints only where the canvas is already covered, in proportion to its alpha ("atop"):
  // shadows that one cut-out part casts on the parts below it stay inside the figure.
  void FillAtop(const Mask& mask, Color color, float opacity);
  // Adds light with a "screen" blend so that overlapping glows brighten without clipping.
  void AddLight(const Mask& mask, Color color, float strength);
  // A round Gaussian glow: strength * exp(-(d / radius)^2), cut off at 3 radii.
  void AddGlow(Vec2 centre, float radius, Color color, float strength);

  // Multiplies the canvas by the mask's coverage: everything outside becomes transparent.
  void KeepOnly(const Mask& mask);

  // Draws another canvas over this one with its top-left corner at (dx, dy).
  void DrawOver(const Canvas& source, int dx, int dy);

  // Coverage of the canvas as a mask (its alpha), for clipping later parts to a figure.
  Mask AlphaMask() const;

  // 8-bit export. Colours get a small ordered-noise dither (fixed seed, so the output is
  // reproducible) which keeps the long sky gradients from banding.
  std::vector<std::uint8_t> ToRgb8() const;
  // Non-premultiplied RGBA; fully transparent pixels are black.
  std::vector<std::uint8_t> ToRgba8() const;

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
  PixelBounds Clipped(const PixelBounds& b) const;
  static void BlendOver(Pixel& dst, Color c, float alpha) {
    const float keep = 1.0f - alpha;
    dst.r = c.r * alpha + dst.r * keep;
    dst.g = c.g * alpha + dst.g * keep;
    dst.b = c.b * alpha + dst.b * keep;
    dst.a = alpha + dst.a * keep;
  }

  int width_;
  int height_;
  std::vector<Pixel> pixels_;
};

}  // namespace vrd::demo_art
