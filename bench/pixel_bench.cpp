// The pixel blends on full 800 x 600 screen pictures, next to the passes they
// are measured against: memcpy of one picture (the unit), plain streaming loops
// with the same number of pictures read and written (what memory bandwidth
// allows), and pixman's OVER with an a8 mask (a general-purpose compositor).
// Run with --benchmark_enable_random_interleaving=true --benchmark_repetitions=N
// so that all of them see the same machine noise.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/render/picture.h"
#include "engine/render/pixel_ops.h"
#include "engine/render/pixel_ops_kernels.h"

#ifdef VRD_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

using vrd::render::Picture;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr std::size_t kPictureBytes = std::size_t{kWidth} * kHeight * 3;

Picture RandomPicture(unsigned seed) {
  Picture picture;
  picture.Resize(kWidth, kHeight);
  std::mt19937 random(seed);
  for (std::uint8_t& byte : picture.pixels) byte = static_cast<std::uint8_t>(random());
  return picture;
}

// Inputs and output, allocated once for the whole run.
struct Frames {
  Picture a = RandomPicture(1);
  Picture b = RandomPicture(2);
  Picture c = RandomPicture(3);
  Picture out = RandomPicture(4);
};

Frames& SharedFrames() {
  static Frames frames;
  return frames;
}

void CountPictures(benchmark::State& state, int pictures_touched) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * pictures_touched *
                          static_cast<std::int64_t>(kPictureBytes));
}

// ---- Reference passes.

void BM_Memcpy(benchmark::State& state) {
  Frames& f = SharedFrames();
  for (auto _ : state) {
    std::memcpy(f.out.pixels.data(), f.a.pixels.data(), kPictureBytes);
    benchmark::ClobberMemory();
  }
  CountPictures(state, 2);
}
BENCHMARK(BM_Memcpy);

// The simplest loops the compiler vectorises: read n pictures, write one.
void BM_StreamRead1Write1(benchmark::State& state) {
  Frames& f = SharedFrames();
  const std::uint8_t* a = f.a.pixels.data();
  std::uint8_t* out = f.out.pixels.data();
  for (auto _ : state) {
    for (std::size_t i = 0; i < kPictureBytes; ++i) out[i] = static_cast<std::uint8_t>(a[i] ^ 0x5A);
    benchmark::ClobberMemory();
  }
  CountPictures(state, 2);
}
BENCHMARK(BM_StreamRead1Write1);

void BM_StreamRead2Write1(benchmark::State& state) {
  Frames& f = SharedFrames();
  const std::uint8_t* a = f.a.pixels.data();
  const std::uint8_t* b = f.b.pixels.data();
  std::uint8_t* out = f.out.pixels.data();
  for (auto _ : state) {
    for (std::size_t i = 0; i < kPictureBytes; ++i) out[i] = a[i] ^ b[i];
    benchmark::ClobberMemory();
  }
  CountPictures(state, 3);
}
BENCHMARK(BM_StreamRead2Write1);

// Reads two pictures and writes back into the first, as the mask growth does.
void BM_StreamRead2WriteFirst(benchmark::State& state) {
  Frames& f = SharedFrames();
  std::uint8_t* a = f.out.pixels.data();
  const std::uint8_t* b = f.b.pixels.data();
  for (auto _ : state) {
    for (std::size_t i = 0; i < kPictureBytes; ++i) a[i] ^= b[i];
    benchmark::ClobberMemory();
  }
  CountPictures(state, 2);
}
BENCHMARK(BM_StreamRead2WriteFirst);

void BM_StreamRead3Write1(benchmark::State& state) {
  Frames& f = SharedFrames();
  const std::uint8_t* a = f.a.pixels.data();
  const std::uint8_t* b = f.b.pixels.data();
  const std::uint8_t* c = f.c.pixels.data();
  std::uint8_t* out = f.out.pixels.data();
  for (auto _ : state) {
    for (std::size_t i = 0; i < kPictureBytes; ++i) out[i] = a[i] ^ b[i] ^ c[i];
    benchmark::ClobberMemory();
  }
  CountPictures(state, 4);
}
BENCHMARK(BM_StreamRead3Write1);

// ---- The engine's operations, through the public calls.

void BM_MaskedBlendPicture(benchmark::State& state) {
  Frames& f = SharedFrames();
  for (auto _ : state) {
    vrd::render::MaskCrossFade(f.a, f.b, f.c, f.out);
    benchmark::ClobberMemory();
  }
  CountPictures(state, 4);
}
BENCHMARK(BM_MaskedBlendPicture);

// The same blend called row by row, 300 groups at a time.
void BM_MaskedBlendRows(benchmark::State& state) {
  Frames& f = SharedFrames();
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) {
      vrd::render::MaskedBlend(f.a.Row(y), f.b.Row(y), kWidth * 3 / 8, f.c.Row(y), f.out.Row(y));
    }
    benchmark::ClobberMemory();
  }
  CountPictures(state, 4);
}
BENCHMARK(BM_MaskedBlendRows);

void BM_CrossFadePicture(benchmark::State& state) {
  Frames& f = SharedFrames();
  int weight = 0;
  for (auto _ : state) {
    vrd::render::CrossFade(f.a, f.b, weight, f.out);
    weight = (weight + 12) % 257;
    benchmark::ClobberMemory();
  }
  CountPictures(state, 3);
}
BENCHMARK(BM_CrossFadePicture);

void BM_ScaleBrightnessPicture(benchmark::State& state) {
  Frames& f = SharedFrames();
  for (auto _ : state) {
    vrd::render::ScaleBrightness(f.a, f.out, 128);
    benchmark::ClobberMemory();
  }
  CountPictures(state, 2);
}
BENCHMARK(BM_ScaleBrightnessPicture);

void BM_AddSaturatePicture(benchmark::State& state) {
  Frames& f = SharedFrames();
  for (auto _ : state) {
    vrd::render::AddSaturate(f.out, f.b);
    benchmark::ClobberMemory();
  }
  CountPictures(state, 2);
}
BENCHMARK(BM_AddSaturatePicture);

// ---- Each instruction set on its own: 0 scalar, 1 SSE2, 2 AVX2.

const vrd::render::PixelKernels* KernelsOrSkip(benchmark::State& state) {
  switch (state.range(0)) {
    case 0:
      return &vrd::render::ScalarKernels();
    case 1:
      return &vrd::render::Sse2Kernels();
    default:
      if (!vrd::render::CpuHasAvx2()) {
        state.SkipWithError("no AVX2 on this processor");
        return nullptr;
      }
      return &vrd::render::Avx2Kernels();
  }
}

void BM_MaskedBlendKernel(benchmark::State& state) {
  const vrd::render::PixelKernels* kernels = KernelsOrSkip(state);
  if (kernels == nullptr) return;
  Frames& f = SharedFrames();
  for (auto _ : state) {
    kernels->masked_blend(f.a.pixels.data(), f.b.pixels.data(), f.c.pixels.data(),
                          f.out.pixels.data(), kPictureBytes);
    benchmark::ClobberMemory();
  }
  state.SetLabel(kernels->name);
  CountPictures(state, 4);
}
BENCHMARK(BM_MaskedBlendKernel)->DenseRange(0, 2);

void BM_CrossFadeKernel(benchmark::State& state) {
  const vrd::render::PixelKernels* kernels = KernelsOrSkip(state);
  if (kernels == nullptr) return;
  Frames& f = SharedFrames();
  for (auto _ : state) {
    kernels->cross_fade(f.a.pixels.data(), f.b.pixels.data(), 100, f.out.pixels.data(),
                        kPictureBytes);
    benchmark::ClobberMemory();
  }
  state.SetLabel(kernels->name);
  CountPictures(state, 3);
}
BENCHMARK(BM_CrossFadeKernel)->DenseRange(0, 2);

#ifdef VRD_HAVE_PIXMAN
// pixman's OVER of an a8r8g8b8 picture under an a8 mask onto an x8r8g8b8
// frame, the nearest general-purpose equivalent of the masked blend.
void BM_PixmanOverA8Mask(benchmark::State& state) {
  const int stride32 = kWidth * 4;
  std::vector<std::uint32_t> source(std::size_t{kWidth} * kHeight);
  std::vector<std::uint32_t> dest(source.size());
  std::vector<std::uint8_t> mask(source.size());
  std::mt19937 random(5);
  for (std::uint32_t& pixel : source) pixel = static_cast<std::uint32_t>(random());
  for (std::uint32_t& pixel : dest) pixel = static_cast<std::uint32_t>(random());
  for (std::uint8_t& opacity : mask) opacity = static_cast<std::uint8_t>(random());
  pixman_image_t* source_image =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, source.data(), stride32);
  pixman_image_t* dest_image =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, dest.data(), stride32);
  pixman_image_t* mask_image = pixman_image_create_bits(
      PIXMAN_a8, kWidth, kHeight, reinterpret_cast<std::uint32_t*>(mask.data()), kWidth);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, source_image, mask_image, dest_image, 0, 0, 0, 0, 0, 0,
                             kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(mask_image);
  pixman_image_unref(dest_image);
  pixman_image_unref(source_image);
}
BENCHMARK(BM_PixmanOverA8Mask);
#endif

}  // namespace
