// Decoding one 800x600 picture, photo-like and flat, in each stored form: the
// engine's compressed format next to libjpeg-turbo (quality-90 JPEG) and
// libpng (PNG) decoding the same pixels, so the ratios read off one run.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/picture/jpeg_decoder.h"
#include "engine/picture/picture_decoder.h"
#include "tools/vrdtool/jpeg_encoder.h"
#include "tools/vrdtool/picture_encoder.h"
#include "tools/vrdtool/png_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using vrd::render::Picture;

// Gradients with grain on top. The fixed seed gives the same pixels in every run, so stored sizes
// and times can be compared between runs.
Picture PhotoLike() {
  Picture picture;
  picture.Resize(800, 600);
  std::mt19937 random(42);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      std::uint8_t* pixel = picture.Row(y) + x * 3;
      // From -3 to 3, drawn once per pixel and added to all three channels.
      const int noise = static_cast<int>(random() % 7) - 3;
      // The clamp is needed before the narrowing: at x = 0 a noise of -3 would wrap round to 253,
      // and at x = 799 the sum can reach 254 + 3 = 257.
      pixel[0] = static_cast<std::uint8_t>(std::clamp(x * 255 / 800 + noise, 0, 255));
      pixel[1] = static_cast<std::uint8_t>(std::clamp(y * 255 / 600 + noise, 0, 255));
      pixel[2] = static_cast<std::uint8_t>(std::clamp((x + y) * 128 / 1400 + 60 + noise, 0, 255));
    }
  }
  return picture;
}

// A painted scene like the game's own backgrounds: a sky gradient, soft
// clouds of smooth value noise, a dark hill, and one level of film grain.
Picture Painted() {
  Picture picture;
  picture.Resize(800, 600);
  std::mt19937 random(7);
  constexpr int kCell = 64;
  // One random value per cell corner, 14 columns by 11 rows. The two extra each way cover the
  // partly filled last cell and its far corner: x = 799 lies in cell 12 and reads columns 12 and
  // 13.
  std::vector<int> lattice((800 / kCell + 2) * (600 / kCell + 2));
  for (int& v : lattice) v = static_cast<int>(random() % 96);
  const int columns = 800 / kCell + 2;
  // Blends the four corners of the cell by the distance to each, in whole numbers. The weights add
  // up to 64 in each direction, hence the division by 64 * 64, and the result stays within the
  // corners' range of 0 to 95. Neighbouring cells share corners, so no seams show.
  auto cloud = [&](int x, int y) {
    const int cx = x / kCell, cy = y / kCell, fx = x % kCell, fy = y % kCell;
    const int a = lattice[cy * columns + cx], b = lattice[cy * columns + cx + 1];
    const int c = lattice[(cy + 1) * columns + cx], d = lattice[(cy + 1) * columns + cx + 1];
    const int top = a * (kCell - fx) + b * fx, bottom = c * (kCell - fx) + d * fx;
    return (top * (kCell - fy) + bottom * fy) / (kCell * kCell);
  };
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      std::uint8_t* pixel = picture.Row(y) + x * 3;
      // A parabola with its top in the middle: the hill begins below y = 420 at x = 400 and below
      // y = 500 at x = 0.
      const bool hill = y > 420 + (x - 400) * (x - 400) / 2000;
      const int grain = static_cast<int>(random() % 3) - 1;
      // The hill gets a constant so that it stays smooth except for the grain; the clouds add at
      // most 47.
      const int light = hill ? 20 : cloud(x, y) / 2;
      pixel[0] =
          static_cast<std::uint8_t>(std::clamp((hill ? 40 : 150 - y / 6) + light + grain, 0, 255));
      pixel[1] =
          static_cast<std::uint8_t>(std::clamp((hill ? 50 : 60 + y / 10) + light + grain, 0, 255));
      pixel[2] = static_cast<std::uint8_t>(
          std::clamp((hill ? 30 : 40 + y / 5) + light / 2 + grain, 0, 255));
    }
  }
  return picture;
}

Picture Flat() {
  Picture picture;
  picture.Resize(800, 600);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      std::uint8_t* pixel = picture.Row(y) + x * 3;
      // Each channel changes along different edges: one horizontal, one vertical, and a
      // checkerboard of 100-pixel squares. Between the edges neighbouring pixels are equal.
      pixel[0] = y < 300 ? 200 : 30;
      pixel[1] = x < 266 ? 90 : 160;
      pixel[2] = (x / 100 + y / 100) % 2 == 0 ? 10 : 240;
    }
  }
  return picture;
}

struct StoredForms {
  Bytes compressed;
  Bytes jpeg;
  Bytes png;
};

const StoredForms& Forms(int which) {
  // All three pictures are encoded on the first call and kept until the program ends. The order
  // must match the names in Name() and the benchmark arguments; the index is not checked, so it
  // must be 0 to 2.
  static const StoredForms forms[3] = {
      [] {
        const Picture p = PhotoLike();
        return StoredForms{*vrd::tool::EncodePicture(p), vrd::tool::EncodeJpeg(p, 90),
                           *vrd::tool::WritePng(p, "")};
      }(),
      [] {
        const Picture p = Flat();
        return StoredForms{*vrd::tool::EncodePicture(p), vrd::tool::EncodeJpeg(p, 90),
                           *vrd::tool::WritePng(p, "")};
      }(),
      [] {
        const Picture p = Painted();
        return StoredForms{*vrd::tool::EncodePicture(p), vrd::tool::EncodeJpeg(p, 90),
                           *vrd::tool::WritePng(p, "")};
      }(),
  };
  return forms[which];
}

const char* Name(int which) {
  static const char* const kNames[] = {"photo with grain", "flat", "painted"};
  return kNames[which];
}

void Report(benchmark::State& state, const Bytes& stored) {
  state.SetLabel(Name(static_cast<int>(state.range(0))));
  state.counters["stored_bytes"] = static_cast<double>(stored.size());
  // Counts decoded bytes, 1,440,000 per picture, not stored ones, so the throughput of the three
  // formats compares directly.
  state.SetBytesProcessed(state.iterations() * 800 * 600 * 3);
}

void BM_DecodeCompressed(benchmark::State& state) {
  // Fetched before the loop, so that the encoding on first use is not timed.
  const Bytes& stored = Forms(static_cast<int>(state.range(0))).compressed;
  for (auto _ : state) benchmark::DoNotOptimize(vrd::archive::DecodePicture(stored));
  Report(state, stored);
}
BENCHMARK(BM_DecodeCompressed)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_DecodeJpeg90(benchmark::State& state) {
  const Bytes& stored = Forms(static_cast<int>(state.range(0))).jpeg;
  for (auto _ : state) benchmark::DoNotOptimize(vrd::archive::DecodeJpeg(stored));
  Report(state, stored);
}
BENCHMARK(BM_DecodeJpeg90)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_DecodePng(benchmark::State& state) {
  const Bytes& stored = Forms(static_cast<int>(state.range(0))).png;
  // The decoded result is created and destroyed in each iteration, so both are part of the time,
  // as in the other two decoders' loops.
  for (auto _ : state) benchmark::DoNotOptimize(vrd::tool::ReadPng(stored, ""));
  Report(state, stored);
}
BENCHMARK(BM_DecodePng)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
