// The pixel work of one frame of each blending transition, copy to the window
// included (showing it is the platform's business), to compare with the
// frame's period: the goal is under 15 % of it. The frame period of each case
// is its "period_ms" counter.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/filled_picture.h"
#include "engine/render/pixel_ops.h"
#include "engine/render/shape_fill.h"
#include "engine/render/transition_frames.h"

namespace {

using vrd::render::Picture;

// Fixes the size at 800 x 600 for the whole file, so pictures can be blended and copied into each
// other without size checks.
Picture Filled(std::uint8_t seed) {
  return vrd::bench::Filled(800, 600, seed);
}

// The pictures one transition frame needs: the two blended, the one drawn into and the one
// standing in for the window. They are built once per benchmark, before its timed loop.
struct Frames {
  Picture old_frame = Filled(3);
  Picture new_frame = Filled(5);
  Picture work = Filled(7);
  Picture window = Filled(9);
  // Copies as many bytes as `work` holds, so `window` must be at least that large; both come from
  // the same Filled.
  void ShowWork() { std::memcpy(window.pixels.data(), work.pixels.data(), work.pixels.size()); }
};

// Only reports the period beside the measured time; it neither paces the loop nor changes the
// timing.
void SetPeriod(benchmark::State& state, int period_ms) {
  state.counters["period_ms"] = period_ms;
}

void BM_TilesStep(benchmark::State& state) {  // type 5: 17 fading tiles and 4 finished ones
  Frames frames;
  for (auto _ : state) {
    for (int tile = 0; tile < 21; ++tile) {
      // Spreads the tiles over a 10 x 10 grid of 80 x 60 cells. Tile 7 gives 259: column 9 and row
      // 5, so x = 720 and y = 300. As 37 shares no factor with 100, the 21 tiles fall on different
      // cells.
      const int x = (tile * 37 % 10) * 80;
      const int y = (tile * 37 / 10 % 10) * 60;
      vrd::render::TileCrossFade(frames.old_frame, frames.new_frame, x, y, tile * 12, frames.work);
      for (int row = y; row < y + 60; ++row) {
        // Copies just the tile's 80 pixels of 3 bytes in each row, not the whole picture as
        // ShowWork does, so the cost follows the tiles changed.
        std::memcpy(frames.window.Row(row) + 3 * x, frames.work.Row(row) + 3 * x, 3 * 80);
      }
    }
    benchmark::ClobberMemory();
  }
  SetPeriod(state, 20);
}
BENCHMARK(BM_TilesStep);

void BM_CrossFadeFrame(benchmark::State& state) {  // types 6, 9, 13
  Frames frames;
  for (auto _ : state) {
    vrd::render::CrossFade(frames.new_frame, frames.old_frame, 100, frames.work);
    frames.ShowWork();
    benchmark::ClobberMemory();
  }
  SetPeriod(state, 10);
}
BENCHMARK(BM_CrossFadeFrame);

void BM_GradientWipeFrame(benchmark::State& state) {  // type 12
  Frames frames;
  for (auto _ : state) {
    vrd::render::GradientWipeFrame(frames.old_frame, frames.new_frame, 256, frames.work);
    frames.ShowWork();
    benchmark::ClobberMemory();
  }
  SetPeriod(state, 20);
}
BENCHMARK(BM_GradientWipeFrame);

void BM_MorphBandFrame(benchmark::State& state) {  // type 15, unpaced
  Frames frames;
  for (auto _ : state) {
    vrd::render::MorphBandFrame(frames.old_frame, frames.new_frame, 236);
    // MorphBandFrame is given no work picture, so `old_frame` is what goes to the window and
    // ShowWork, which copies `work`, does not fit here.
    std::memcpy(frames.window.pixels.data(), frames.old_frame.pixels.data(),
                frames.old_frame.pixels.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MorphBandFrame);

void BM_DitherPass(benchmark::State& state) {  // type 17, one of its four passes
  Frames frames;
  std::vector<std::uint8_t> table;
  // Built once before the loop, so this benchmark times the pass alone;
  // BM_DitheredFadeWhole16Steps counts the tables as well.
  vrd::render::BuildDitherTable(5, 16, table);
  for (auto _ : state) {
    vrd::render::DitherPass(frames.old_frame, frames.new_frame, table, 1, frames.work);
    frames.ShowWork();
    benchmark::ClobberMemory();
  }
  SetPeriod(state, 50);
}
BENCHMARK(BM_DitherPass);

void BM_DitheredFadeWhole16Steps(benchmark::State& state) {  // type 17 with 16 steps
  Frames frames;
  std::vector<std::uint8_t> table;
  for (auto _ : state) {
    // Steps run from 1 to 16 and passes from 0 to 3, so one iteration covers 64 passes with their
    // copies, and 16 table builds.
    for (int step = 1; step <= 16; ++step) {
      vrd::render::BuildDitherTable(step, 16, table);
      for (int pass = 0; pass < 4; ++pass) {
        vrd::render::DitherPass(frames.old_frame, frames.new_frame, table, pass, frames.work);
        frames.ShowWork();
      }
    }
    benchmark::ClobberMemory();
  }
  // One iteration is the whole fade here, so the period is that of all its passes: 16 x 4 x 50 =
  // 3200 ms.
  SetPeriod(state, 16 * 4 * 50);
}
BENCHMARK(BM_DitheredFadeWhole16Steps)->Unit(benchmark::kMillisecond);

void BM_MosaicFrame(benchmark::State& state) {  // type 20, smallest blocks
  Frames frames;
  for (auto _ : state) {
    vrd::render::MosaicFrame(frames.old_frame, 2, frames.work);
    frames.ShowWork();
    benchmark::ClobberMemory();
  }
  SetPeriod(state, 80);
}
BENCHMARK(BM_MosaicFrame);

// Types 21-23: a shape into the step mask, the step into the mask, the blend.
template <typename Shape>
void GrowingMaskFrame(benchmark::State& state, Shape shape) {
  // The mask and the step are made once and kept across iterations, because the mask gathers the
  // steps. Both get the size of the frames, which the blend goes over pixel by pixel. `shape` must
  // draw into `step` before it is added.
  Frames frames;
  Picture mask;
  mask.Resize(800, 600);
  Picture step;
  step.Resize(800, 600);
  for (auto _ : state) {
    shape(step);
    vrd::render::AddSaturate(mask, step);
    vrd::render::MaskCrossFade(frames.old_frame, frames.new_frame, mask, frames.work);
    frames.ShowWork();
    benchmark::ClobberMemory();
  }
  SetPeriod(state, 40);
}

void BM_SoftCircleFrame(benchmark::State& state) {
  // The box from (100, 0) to (700, 600) is 600 on both sides, so the ellipse is a circle around
  // the picture's centre (400, 300).
  GrowingMaskFrame(state,
                   [](Picture& step) { vrd::render::FillEllipse(step, 100, 0, 700, 600, 16); });
}
BENCHMARK(BM_SoftCircleFrame);

void BM_SoftStarFrame(benchmark::State& state) {
  GrowingMaskFrame(state, [](Picture& step) {
    // The corners are computed inside the shape function, so their cost counts in every frame.
    const auto star = vrd::render::StarVertices(300, 300, 150);
    vrd::render::FillPolygon(step, star, 16);
  });
}
BENCHMARK(BM_SoftStarFrame);

void BM_SoftWedgesFrame(benchmark::State& state) {
  GrowingMaskFrame(state, [](Picture& step) {
    // A triangle with one corner at the picture's centre, (400, 300), and the other two given by
    // WedgePoint.
    const vrd::render::Point wedge[] = {
        {400, 300}, vrd::render::WedgePoint(100), vrd::render::WedgePoint(140)};
    vrd::render::FillPolygon(step, wedge, 16);
  });
}
BENCHMARK(BM_SoftWedgesFrame);

void BM_RisingStarFrame(benchmark::State& state) {  // type 24: the mask drawn afresh
  Frames frames;
  Picture mask;
  mask.Resize(800, 600);
  for (auto _ : state) {
    // Clearing belongs to the timed work: a mask drawn afresh must start empty, unlike the one in
    // GrowingMaskFrame, which builds on the frame before.
    mask.Fill(0, 0, 0);
    const auto star = vrd::render::StarVertices(300, 300, 200);
    vrd::render::FillPolygon(mask, star, 150);
    vrd::render::MaskCrossFade(frames.old_frame, frames.new_frame, mask, frames.work);
    frames.ShowWork();
    benchmark::ClobberMemory();
  }
  SetPeriod(state, 40);
}
BENCHMARK(BM_RisingStarFrame);

}  // namespace
