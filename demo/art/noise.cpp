/*
 * Produces repeatable noise and random numbers from integer arithmetic and explicit seeds. Hash
 * scrambles a grid point, HashUnit scales it to a fraction, ValueNoise blends the four corners of
 * a cell and FractalNoise stacks such layers. TiledGrain and SmoothField read precomputed tables
 * instead, while Random carries state, so its results depend on call order.
 */
#include "demo/art/noise.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vrd::demo_art {

std::uint32_t Hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = seed ^ 0x9e3779b9u;
  h ^= static_cast<std::uint32_t>(x) * 0x85ebca6bu;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(y) * 0xc2b2ae35u;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

float HashUnit(int x, int y, std::uint32_t seed) {
  // Keeping 24 bits lets the float hold the integer exactly; converting all 32 could round up to
  // 1.0.
  return static_cast<float>(Hash(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float ValueNoise(float x, float y, std::uint32_t seed) {
  // Floor, unlike a bare cast, keeps cells continuous below zero: -0.25 lies in cell -1 with a
  // fraction of 0.75.
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const int ix = static_cast<int>(fx);
  const int iy = static_cast<int>(fy);
  float tx = x - fx;
  float ty = y - fy;
  // Easing flattens the slope at cell borders, hiding the grid; 0.25 becomes 0.156.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const float top =
      HashUnit(ix, iy, seed) + (HashUnit(ix + 1, iy, seed) - HashUnit(ix, iy, seed)) * tx;
  const float bottom = HashUnit(ix, iy + 1, seed) +
                       (HashUnit(ix + 1, iy + 1, seed) - HashUnit(ix, iy + 1, seed)) * tx;
  return top + (bottom - top) * ty;
}

float FractalNoise(float x, float y, int octaves, std::uint32_t seed) {
  float sum = 0;
  float weight = 0.5f;
  float total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += ValueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u) * weight;
    total += weight;
    x *= 2.03f;  // not exactly 2, so the layers' grids do not line up
    y *= 2.03f;
    weight *= 0.5f;
  }
  // Three octaves weigh 0.875 in total, so dividing restores the full range; `octaves` must be at
  // least 1.
  return sum / total;
}

float TiledGrain(int x, int y) {
  constexpr int kTile = 64;
  static const std::vector<float> tile = [] {
    std::vector<float> values(kTile * kTile);
    for (int i = 0; i < kTile * kTile; ++i) values[i] = HashUnit(i % kTile, i / kTile, 0x6a1u);
    return values;
  }();
  // The bit mask wraps negatives too (-1 gives 63), but needs a power-of-two tile.
  return tile[(y & (kTile - 1)) * kTile + (x & (kTile - 1))];
}

float SmoothField::At(float x, float y) const {
  // Stopping just short of the last column keeps top[1] inside the grid: with 5 columns, `column`
  // is at most 3.
  const float gx = std::clamp(x / step_, 0.0f, static_cast<float>(columns_ - 1) - 0.001f);
  const float gy = std::clamp(y / step_, 0.0f, static_cast<float>(rows_ - 1) - 0.001f);
  const int column = static_cast<int>(gx);
  const int row = static_cast<int>(gy);
  const float tx = gx - column;
  const float ty = gy - row;
  const float* top = values_.data() + static_cast<std::size_t>(row) * columns_ + column;
  const float* bottom = top + columns_;
  const float upper = top[0] + (top[1] - top[0]) * tx;
  const float lower = bottom[0] + (bottom[1] - bottom[0]) * tx;
  return upper + (lower - upper) * ty;
}

std::uint32_t Random::Next() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ull + 1442695040888963407ull;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<std::uint32_t>(old >> 59u);
  // Masking with 31 avoids an undefined shift by 32 when the rotation is 0.
  return (xorshifted >> rotation) | (xorshifted << ((32 - rotation) & 31));
}

float Random::Unit() {
  return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace vrd::demo_art
