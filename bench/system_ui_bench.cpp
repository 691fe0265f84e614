// The system menu, the confirmation band and the notice banner against the
// engine's 30 ms tick: each must stay a small share of it.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/share_of_budget.h"
#include "engine/shell/tform1.h"
#include "platform/headless/headless_platform.h"
#include "platform/text_codec.h"

namespace {

std::filesystem::path Folder() {
  return std::filesystem::temp_directory_path() / "vrd-bench-system-ui";
}

// The share of one 30 ms tick that `per_iteration` steps of the loop take.
void ReportShareOfTick(benchmark::State& state, double steps_per_iteration = 1.0) {
  state.counters["share_of_30ms_tick"] =
      vrd::bench::ShareOf(vrd::bench::kTickSeconds * steps_per_iteration);
}

struct Engine {
  Engine() : settings(Folder() / "settings.ini"), form(platform, settings, Folder()) {
    form.InitEngine();
    form.flags.text_window_shown = 1;
  }
  vrd::platform::HeadlessPlatform platform;
  vrd::platform::SettingsStore settings;
  vrd::TForm1 form;
};

// Building the entries and handing them to the platform (which closes the
// menu at once here).
void BM_OpenSystemMenu(benchmark::State& state) {
  Engine engine;
  for (auto _ : state) {
    vrd::ui::OpenSystemMenu(engine.form);
    benchmark::ClobberMemory();
  }
  ReportShareOfTick(state);
}
BENCHMARK(BM_OpenSystemMenu)->Unit(benchmark::kMicrosecond);

// Darkening the band, drawing the question and answers, and closing it again.
void BM_ConfirmationBand(benchmark::State& state) {
  Engine engine;
  for (auto _ : state) {
    vrd::ui::AskConfirmation(engine.form, vrd::shell::kConfirmQuickLoad);
    vrd::ui::ConfirmationClick(engine.form, /*right_button=*/true, 0, 0);
    benchmark::ClobberMemory();
  }
  ReportShareOfTick(state);
}
BENCHMARK(BM_ConfirmationBand)->Unit(benchmark::kMicrosecond);

// A whole banner without its hold, per frame shown (16 in, 1 held, 16 out):
// the virtual clock of the headless platform makes the waits free.
void BM_NoticeBannerFrame(benchmark::State& state) {
  Engine engine;
  const std::string text = vrd::platform::Utf8ToCp932Lossy("セーブしました");
  for (auto _ : state) {
    vrd::ui::ShowNotice(engine.form, text, 0);
    benchmark::ClobberMemory();
  }
  constexpr double kFramesPerBanner = 33;
  ReportShareOfTick(state, kFramesPerBanner);
}
BENCHMARK(BM_NoticeBannerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
