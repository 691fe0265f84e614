// Typing text against the engine's 30 ms tick, and start-up to the first
// frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string_view>

#include "bench/share_of_budget.h"
#include "engine/shell/message_loop.h"
#include "engine/shell/tform1.h"
#include "engine/text/message_window.h"
#include "engine/text/text.h"
#include "platform/headless/headless_platform.h"
#include "platform/text_codec.h"
#include "tests/engine/game_fixture.h"

namespace {

std::filesystem::path Folder() {
  return std::filesystem::temp_directory_path() / "vrd-bench-text";
}

// One character typed into the message window: glyph, shadow, display buffer
// and the window picture, as a story line does per tick.
void BM_TypeOneCharacter(benchmark::State& state) {
  vrd::platform::HeadlessPlatform platform;
  vrd::platform::SettingsStore settings(Folder() / "settings.ini");
  vrd::TForm1 form(platform, settings, Folder());
  form.InitEngine();
  vrd::text::NewTextPage(form);
  const std::string line = vrd::platform::Utf8ToCp932Lossy(
      "夜の丘に風が静かに吹いていた。街の灯りはもう遠く空だけが近い。");
  std::size_t at = 0;
  int typed = 0;
  for (auto _ : state) {
    if (typed == 120) {  // a full page: start the next one outside the timing
      state.PauseTiming();
      vrd::text::NewTextPage(form);
      typed = 0;
      state.ResumeTiming();
    }
    vrd::text::OutputTextChar(form, std::string_view(line).substr(at, 2), 2);
    at = (at + 2) % line.size();
    ++typed;
  }
  state.counters["share_of_30ms_tick"] = vrd::bench::ShareOf(vrd::bench::kTickSeconds);
}
BENCHMARK(BM_TypeOneCharacter)->Unit(benchmark::kMicrosecond);

// From creating the engine (settings, pictures, glyph cache) to the first
// frame on the window.
void BM_StartUpToFirstFrame(benchmark::State& state) {
  vrd::testing::WriteScenario(Folder(), {{"MAIN", "*sleep 0"}});
  for (auto _ : state) {
    vrd::platform::HeadlessPlatform platform;
    vrd::platform::SettingsStore settings(Folder() / "settings.ini");
    vrd::TForm1 form(platform, settings, Folder());
    form.FormCreate();
    while (platform.FrameCount() == 0 && !form.Closed()) vrd::shell::RunOnePass(form);
    benchmark::DoNotOptimize(platform.FrameCount());
  }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
