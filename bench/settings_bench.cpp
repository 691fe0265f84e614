// Start-up with a settings file of a megabyte against start-up with a small
// one, side by side in each iteration: reading the settings must not show in
// the time to the first frame. Times are processor times (the manual time of
// the benchmark is that of the large file).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/shell/message_loop.h"
#include "engine/shell/tform1.h"
#include "platform/file_io.h"
#include "platform/headless/headless_platform.h"
#include "tests/engine/game_fixture.h"

namespace {

std::filesystem::path Folder() {
  return std::filesystem::temp_directory_path() / "vrd-bench-settings";
}

const std::string kGameSettings =
    "[Software\\QOR\\MIRUNE]\nFONTSIZE=22\nVol1=-300\nTXBG_A=120\nPlayerName=ミナ\n";

// What a file grown by other programs, hand edits and damage could hold: a
// thousand other groups, thousands of names the engine does not know, long
// comments, and a value of 64 KB of bytes that are not UTF-8 which start-up
// reads and converts.
std::string LargeSettings() {
  std::string text = kGameSettings;
  text += "PlayerName2=" + std::string(64 * 1024, '\xFF') + "\n";
  char line[96];
  for (int i = 0; i < 10000; ++i) {
    std::snprintf(line, sizeof line, "Unknown%05d=a value the engine never reads %d\n", i, i);
    text += line;
  }
  for (int group = 0; group < 1000; ++group) {
    std::snprintf(line, sizeof line, "[Software\\Other\\Program%04d]\n", group);
    text += line;
    for (int i = 0; i < 8; ++i) {
      std::snprintf(line, sizeof line, "Name%d=value %d of group %d\n", i, i, group);
      text += line;
    }
  }
  while (text.size() < 1024 * 1024) {
    text += "; a comment line kept as it is, however many of them there are.\n";
  }
  return text;
}

// The processor time of the whole program: on a busy machine a run is
// interrupted by other programs, which the time on the clock would count.
double ProcessCpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// From creating the engine to the first frame, in processor seconds.
double StartUp(const std::filesystem::path& settings_file) {
  // Memory the last start-up freed goes back to the system first, so each
  // start-up finds the memory a fresh program finds: otherwise whichever run
  // leaves more freed memory behind makes the next one look cheaper.
  ::malloc_trim(0);
  const double start = ProcessCpuSeconds();
  vrd::platform::HeadlessPlatform platform;
  vrd::platform::SettingsStore settings(settings_file);
  vrd::TForm1 form(platform, settings, Folder());
  form.FormCreate();
  while (platform.FrameCount() == 0 && !form.Closed()) vrd::shell::RunOnePass(form);
  benchmark::DoNotOptimize(platform.FrameCount());
  return ProcessCpuSeconds() - start;
}

void BM_StartUpWithMegabyteSettings(benchmark::State& state) {
  vrd::testing::WriteScenario(Folder(), {{"MAIN", "*sleep 0"}});
  const std::filesystem::path small = Folder() / "small.ini";
  const std::filesystem::path large = Folder() / "large.ini";
  (void)vrd::platform::WriteWholeFile(small, kGameSettings);
  (void)vrd::platform::WriteWholeFile(large, LargeSettings());
  // The first start-up writes the values start-up writes; later ones find them.
  StartUp(small);
  StartUp(large);
  double small_seconds = 0;
  double large_seconds = 0;
  for (auto _ : state) {
    small_seconds += StartUp(small);
    const double took = StartUp(large);
    large_seconds += took;
    state.SetIterationTime(took);
  }
  state.counters["small_ms"] = 1000 * small_seconds / static_cast<double>(state.iterations());
  state.counters["large_to_small"] = large_seconds / small_seconds;
}
BENCHMARK(BM_StartUpWithMegabyteSettings)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

}  // namespace
