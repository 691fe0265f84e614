// Deterministic randomness for the demo art: a seeded generator for placing things (stars,
// windows, grass) and smooth value noise for painterly texture. No library generators: their
// distributions differ between standard libraries, and the pictures must be the same on
// every build.
#pragma once

#include <cstdint>
#include <vector>

namespace vrd::demo_art {

std::uint32_t Hash(int x, int y, std::uint32_t seed);
// Hash mapped to [0, 1).
float HashUnit(int x, int y, std::uint32_t seed);

// Smooth value noise in [0, 1] with features about one unit apart.
float ValueNoise(float x, float y, std::uint32_t seed);
// Fractal sum of `octaves` noise layers, each twice as fine and half as strong; [0, 1].
float FractalNoise(float x, float y, int octaves, std::uint32_t seed);

// Per-pixel grain in [0, 1) from a 64x64 tile of hashed values: cheap enough to call for
// every pixel (dithering, paper grain), and a repeat every 64 pixels is invisible at this
// strength.
float TiledGrain(int x, int y);

// A smooth function sampled on a coarse grid and interpolated in between. Texture noise is
// soft, so evaluating its octaves at every pixel would be wasted work (and too slow for the
// sanitizer builds that run the generator).
class SmoothField {
 public:
  template <class Fn>
  SmoothField(int width, int height, int step, Fn fn)
      : step_(step), columns_(width / step + 2), rows_(height / step + 2) {
    values_.resize(static_cast<std::size_t>(columns_) * rows_);
    for (int row = 0; row < rows_; ++row) {
      for (int column = 0; column < columns_; ++column) {
        values_[static_cast<std::size_t>(row) * columns_ + column] =
            fn(static_cast<float>(column * step), static_cast<float>(row * step));
      }
    }
  }

  // Bilinear value at (x, y), clamped to the grid.
  float At(float x, float y) const;

 private:
  int step_;
  int columns_;
  int rows_;
  std::vector<float> values_;
};

// A small PCG-style generator.
class Random {
 public:
  explicit Random(std::uint64_t seed)
      : state_(seed * 6364136223846793005ull + 1442695040888963407ull) {}

  std::uint32_t Next();
  // Uniform in [0, 1).
  float Unit();
  // Uniform in [low, high).
  float Range(float low, float high) { return low + (high - low) * Unit(); }

 private:
  std::uint64_t state_;
};

}  // namespace vrd::demo_art
