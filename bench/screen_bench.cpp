// A whole screen update (background, two masked characters, the message
// window) against one full-picture memcpy, measured side by side.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>

#include "bench/filled_picture.h"
#include "engine/render/layers.h"
#include "engine/render/screen_update.h"
#include "engine/shell/tform1.h"
#include "platform/headless/headless_platform.h"

namespace {

using vrd::bench::Filled;

// The yardstick: one 800 x 600 picture copied in a single call. Both pictures are built before the
// loop, so only the copy is timed.
void BM_MemcpyOnePicture(benchmark::State& state) {
  const auto from = Filled(800, 600, 3);
  auto to = Filled(800, 600, 5);
  for (auto _ : state) {
    std::memcpy(to.pixels.data(), from.pixels.data(), from.pixels.size());
    // Makes the compiler treat the copied bytes as used, so it cannot drop a copy whose result
    // nothing reads.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyOnePicture);

void BM_UpdateScreenTwoCharactersAndWindow(benchmark::State& state) {
  vrd::platform::HeadlessPlatform platform;
  const auto folder = std::filesystem::temp_directory_path() / "vrd-bench-screen";
  vrd::platform::SettingsStore settings(folder / "settings.ini");
  vrd::TForm1 form(platform, settings, folder);
  form.InitEngine();
  auto& screen = form.screen;
  // The pictures go in after InitEngine, so its set-up cannot replace them. Each mask has the same
  // 320 x 600 size as its character's layer.
  screen.background_layer = Filled(800, 600, 7);
  screen.left_layer = Filled(320, 600, 9);
  screen.left_mask = Filled(320, 600, 11);
  screen.right_layer = Filled(320, 600, 13);
  screen.right_mask = Filled(320, 600, 17);
  form.text.window_picture = Filled(800, 200, 19);
  form.flags.text_window_shown = 1;
  // The left and right flags are joined by OR into one value, because the case measured is the one
  // with both characters.
  form.values.table.S(23) = vrd::render::kLayerLeft | vrd::render::kLayerRight;
  for (auto _ : state) {
    vrd::render::UpdateScreen(form, -1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UpdateScreenTwoCharactersAndWindow);

}  // namespace
