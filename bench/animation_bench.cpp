// One frame of the quick animation form as the player shows it: the JPEG of
// a 400 x 300 frame decoded, doubled with interpolation and presented. The
// counter gives the share of the 33 ms frame period one frame takes.
#include <benchmark/benchmark.h>

#include "bench/filled_picture.h"
#include "bench/share_of_budget.h"
#include "engine/picture/jpeg_decoder.h"
#include "engine/render/animation_frames.h"
#include "platform/headless/headless_platform.h"
#include "tools/vrdtool/jpeg_encoder.h"

namespace {

void BM_QuickAnimationFrame(benchmark::State& state) {
  const auto jpeg = vrd::tool::EncodeJpeg(vrd::bench::Filled(400, 300, 23));
  vrd::render::QuadPicture small;
  small.Resize(400, 300);
  vrd::render::QuadPicture large;
  large.Resize(800, 600);
  vrd::render::Picture window;
  window.Resize(800, 600);
  vrd::platform::HeadlessPlatform platform;
  for (auto _ : state) {
    const auto frame = vrd::archive::DecodeJpeg(jpeg);
    vrd::render::DrawIntoQuad(*frame, small, 0, 0);
    vrd::render::DoubleInterpolated(small, large);
    vrd::render::CopyQuadInto(large, window, 0, 0);
    platform.Present(window.View());
    benchmark::ClobberMemory();
  }
  constexpr double kFramePeriodSeconds = 0.033;
  state.counters["share_of_33ms_frame"] = vrd::bench::ShareOf(kFramePeriodSeconds);
}
BENCHMARK(BM_QuickAnimationFrame)->Unit(benchmark::kMillisecond);

}  // namespace
