// Saving and loading against their budgets. Each benchmark reports
// "of_budget": its time per iteration as a share of the budget (below 1 is
// within it): the engine's part of a save (blocks and thumbnail, no disk
// sync) 2 ms; a load with its picture restore one 30 ms tick; opening the
// save/load dialog over 99 saved slots 100 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/budget.h"
#include "engine/persist/persist.h"
#include "engine/persist/save_dialog.h"
#include "engine/persist/slot_codec.h"
#include "engine/render/layers.h"
#include "engine/shell/tform1.h"
#include "platform/file_io.h"
#include "platform/headless/headless_platform.h"
#include "tests/engine/game_fixture.h"

namespace {

using vrd::bench::OfBudget;

// A game with a full-screen background and a masked character, played to its
// first page.
struct BenchGame {
  BenchGame() {
    vrd::testing::Bytes background(800 * 600 * 3), character(300 * 600 * 3), mask(300 * 600 * 3);
    for (std::size_t i = 0; i < background.size(); ++i)
      background[i] = static_cast<std::uint8_t>(i * 13 / 7);
    for (std::size_t i = 0; i < character.size(); ++i) {
      character[i] = static_cast<std::uint8_t>(i * 5);
      mask[i] = (i / 900) % 3 == 0 ? 0 : 255;
    }
    vrd::testing::WriteFile(
        folder.path() / "mg_gra.vrd",
        vrd::testing::ArchiveBytes({{"ABG", vrd::testing::StoredPicture(800, 600, background)},
                                    {"BCHR", vrd::testing::StoredPicture(300, 600, character)},
                                    {"MCHR", vrd::testing::StoredPicture(300, 600, mask)}},
                                   false));
    vrd::testing::WriteScenario(folder.path(),
                                {{"MAIN", "*gra Abg\n*gra Bchr L\nText on the page.\n=\n"}});
    form = std::make_unique<vrd::TForm1>(platform, settings, folder.path());
    form->FormCreate();
    form->StartPlay();
    form->flags.start_pending = 0;
    vrd::render::PictureCommand(*form, "Abg");
    vrd::render::PictureCommand(*form, "Bchr L");
  }
  vrd::testing::TempFolder folder;
  vrd::platform::HeadlessPlatform platform;
  vrd::platform::SettingsStore settings{folder / "settings.ini"};
  std::unique_ptr<vrd::TForm1> form;
};

void BM_SaveEnginePart(benchmark::State& state) {
  BenchGame game;
  for (auto _ : state) {
    auto bytes = vrd::persist::EncodeSlot(*game.form, {2026, 12, 16, 21, 0, 0});
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["of_budget"] = OfBudget(0.002);
}
BENCHMARK(BM_SaveEnginePart)->Unit(benchmark::kMicrosecond);

void BM_LoadWithPictureRestore(benchmark::State& state) {
  BenchGame game;
  if (!vrd::persist::SaveSlot(*game.form, 1, true)) state.SkipWithError("cannot save");
  for (auto _ : state) {
    vrd::persist::LoadSlot(*game.form, 1, true);
  }
  state.counters["of_budget"] = OfBudget(0.030);
}
BENCHMARK(BM_LoadWithPictureRestore)->Unit(benchmark::kMillisecond);

void BM_DialogOpenWith99Slots(benchmark::State& state) {
  BenchGame game;
  for (int slot = 1; slot <= 99; ++slot) {
    if (!vrd::persist::SaveSlot(*game.form, slot, true)) state.SkipWithError("cannot save");
  }
  for (auto _ : state) {
    vrd::persist::TForm9 dialog(*game.form, vrd::persist::DialogMode::Load);
    benchmark::DoNotOptimize(&dialog);
  }
  state.counters["of_budget"] = OfBudget(0.100);
}
BENCHMARK(BM_DialogOpenWith99Slots)->Unit(benchmark::kMillisecond);

}  // namespace
