// The fixed delta and run-length tables of the compressed wave format, and the
// single steps both codings are built from. Encoders use the same steps so
// that what they predict is exactly what the decoder produces.
#pragma once

#include <array>
#include <cstdint>

namespace vrd::sound {

namespace wady_detail {

inline constexpr std::array<std::int16_t, 64> kByteMagnitudes = {
    0,   2,   4,   6,   8,   10,  12,  15,  18,  21,  24,  28,  32,  36,  40,  44,
    49,  54,  59,  64,  70,  76,  82,  88,  95,  102, 109, 116, 124, 132, 140, 148,
    160, 170, 180, 190, 200, 210, 220, 230, 240, 255, 270, 285, 300, 320, 340, 360,
    380, 400, 425, 450, 475, 500, 525, 550, 580, 610, 650, 700, 750, 800, 900, 1000};

inline constexpr std::array<std::int16_t, 32> kBlockMagnitudes = {
    0,   4,   8,   12,  19,  24,  30,   38,   47,   59,   74,   92,   115,  144,  180,  225,
    281, 352, 440, 550, 687, 859, 1073, 1342, 1678, 2097, 2621, 3277, 4096, 5120, 6400, 8000};

constexpr std::array<std::int16_t, 128> MakeByteDeltas() {
  std::array<std::int16_t, 128> table{};
  for (int k = 0; k < 64; ++k) table[k] = kByteMagnitudes[k];
  table[64] = 0;
  for (int k = 1; k < 64; ++k) table[64 + k] = static_cast<std::int16_t>(-kByteMagnitudes[k]);
  return table;
}

constexpr std::array<std::int16_t, 64> MakeBlockDeltas() {
  std::array<std::int16_t, 64> table{};
  for (int k = 0; k < 32; ++k) {
    table[k] = kBlockMagnitudes[k];
    table[32 + k] = static_cast<std::int16_t>(-kBlockMagnitudes[k]);
  }
  return table;
}

}  // namespace wady_detail

// Byte coding: codes 0x00-0x7F add multiplier x this table to the predictor.
inline constexpr std::array<std::int16_t, 128> kWadyByteDeltas = wady_detail::MakeByteDeltas();
// Block coding: one-byte codes 0-63 add this table to the predictor.
inline constexpr std::array<std::int16_t, 64> kWadyBlockDeltas = wady_detail::MakeBlockDeltas();
// Block coding: the lengths of linear runs, chosen by three bits of a code.
inline constexpr std::array<int, 8> kWadyRunLengths = {3, 4, 5, 6, 8, 16, 32, 256};

// Predictors are 16-bit and every addition wraps around.
constexpr std::int16_t WrapToPredictor(int value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned>(value)));
}

// One byte of the byte coding applied to a predictor.
constexpr std::int16_t ApplyByteCode(std::int16_t predictor, std::uint8_t code, int multiplier) {
  if (code >= 0x80) return WrapToPredictor(code * 512);  // absolute: signed 7 bits x 512
  return WrapToPredictor(predictor + multiplier * kWadyByteDeltas[code]);
}

// A one-byte code of the block coding (odd first byte) applied to a predictor.
constexpr std::int16_t ApplyBlockSingle(std::int16_t predictor, std::uint8_t first_byte) {
  const unsigned v = (first_byte >> 1) & 0x7F;
  if (v & 0x40) return WrapToPredictor(static_cast<int>(v) * 1024);  // absolute: signed 6 bits
  return WrapToPredictor(predictor + kWadyBlockDeltas[v]);
}

// The samples of a linear run from `from` to `to` over `length` samples, each
// handed to `sink` in order until it returns false. Single precision and
// truncation toward zero are part of the format: a ramp of 3 from 0 to 16
// gives 5, 10, 16.
template <typename Sink>
inline void ForEachRampSample(std::int16_t from, std::int16_t to, int length, Sink&& sink) {
  const float step = static_cast<float>(to - from) / static_cast<float>(length);
  float accumulator = static_cast<float>(from);
  for (int k = 0; k < length; ++k) {
    accumulator += step;
    if (!sink(WrapToPredictor(static_cast<int>(accumulator)))) return;
  }
}

}  // namespace vrd::sound
