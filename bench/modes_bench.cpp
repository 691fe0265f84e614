// The extra modes against their budgets: entering each mode (its pictures
// loaded, its page drawn and presented) within 100 ms, and one hover frame of
// the gallery and of the recollection list within 10 % of the 30 ms tick.
// Each benchmark reports "of_budget": its time per iteration as a share of its
// budget (below 1 is within it). The pictures are stored the way the authoring
// tool packs them, full of byte ramps that no decoder can shortcut.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/filled_picture.h"
#include "bench/share_of_budget.h"
#include "engine/modes/modes.h"
#include "engine/shell/tform1.h"
#include "platform/headless/headless_platform.h"
#include "tests/engine/game_fixture.h"
#include "tools/vrdtool/picture_encoder.h"

namespace {

constexpr double kEnterBudgetSeconds = 0.100;
constexpr double kHoverBudgetSeconds = 0.030 * 0.10;

using vrd::bench::ShareOf;

vrd::testing::Bytes Stored(int width, int height, std::uint8_t seed) {
  return *vrd::tool::EncodePicture(vrd::bench::Filled(width, height, seed));
}

// A recollection list of 90 scenes over three tabs, a gallery of two pages of
// six pictures, a tree of twelve routes and a map with six characters.
std::string RecollectionList() {
  std::string list;
  for (const char* tab : {":HINA1", ":KAEDE1", ":RUKA1"}) {
    list += std::string(tab) + "\n*Chapter\n";
    for (int i = 0; i < 30; ++i) {
      list += "Scene " + std::to_string(i) + "," + tab + std::to_string(i) + "\n";
    }
  }
  return list + ":TOMOKA1\n:SUZUE1\n:OMEN1\n:END\n";
}

constexpr const char* kView =
    ":VIEW_1\n{\nTYPE:0\nPLATE:PLATE\nSET:2\nTHM_SIZE:200,150\nNEXT:690,532,790,592\n"
    "PREV:580,532,680,592\nEXIT:690,8,790,58\n1:45,90\n2:300,90\n3:555,90\n4:45,300\n5:300,300\n"
    "6:555,300\n}\n{\nGRA:PAGE1,PAGE1H,PAGE1U\n1:A1\n2:A2\n3:A3\n4:A4\n5:A5\n6:A6\n}\n"
    "{\nGRA:PAGE2,PAGE2H,PAGE2U\n1:A7\n}\n";

std::string Tree() {
  std::string tree = "Root,0,\n";
  for (int i = 1; i <= 6; ++i) {
    tree += "Route " + std::to_string(i) + "," + std::to_string(i) + ",\n";
    for (int j = 1; j <= 2; ++j) tree += " Leaf " + std::to_string(j) + ",0,MAIN\n";
  }
  return tree + "END\nALLEND\n";
}

constexpr const char* kMapControl =
    ":POS\n1,100,50\n2,270,40\n3,440,60\n4,610,40\n5,120,200\n6,300,190\n:TOWNA\n"
    "1,1,20,MAIN\n2,1,21,MAIN\n3,2,22,MAIN\n4,3,23,MAIN\n5,5,24,MAIN\n6,6,25,MAIN\n:END\n";

struct BenchGame {
  BenchGame() {
    std::uint8_t seed = 3;
    vrd::testing::Entries pictures;
    for (const char* name : {"SS_KAISO", "SS_KAISO2", "PAGE1", "PAGE1H", "PAGE1U", "PAGE2",
                             "PAGE2H", "PAGE2U", "AMAPA", "AMAPB", "TOREN_00", "TOREN_T02"}) {
      pictures.emplace_back(name, Stored(800, 600, seed++));
    }
    pictures.emplace_back("PLATE", Stored(400, 150, seed++));
    pictures.emplace_back("SYS_VWNUM", Stored(128, 600, seed++));
    pictures.emplace_back("MAPCHAR", Stored(480, 320, seed++));
    pictures.emplace_back("TREEMAIN", Stored(1536, 572, seed++));
    for (const char* name : {"TREEA'", "TREEA", "TREEB'", "TREEB"}) {
      pictures.emplace_back(name, Stored(384, 50, seed++));
    }
    for (const char* name : {"8TREEA'", "8TREEA", "8TREEB'", "8TREEB"}) {
      pictures.emplace_back(name, Stored(690, 50, seed++));
    }
    vrd::testing::WriteFile(folder / "mg_gra.vrd", vrd::testing::ArchiveBytes(pictures, false));
    vrd::testing::WriteScenario(folder.path(), {{"MAIN", "Text.\n=\n"},
                                                {"SYS_FLASHBAK", RecollectionList()},
                                                {"VIEW", kView},
                                                {"SELTREE", Tree()},
                                                {"MAPCTRL", kMapControl}});
    form = std::make_unique<vrd::TForm1>(platform, settings, folder.path());
    form->FormCreate();
    form->StartPlay();
    form->flags.start_pending = 0;
    // Everything seen and reached, so that every cell, thumbnail and node is drawn.
    for (int n = 0; n < 2000; ++n) {
      form->values.recollection_unlocks.Set(n);
      form->values.gallery_unlocks.Set(n);
    }
    for (int n = 0; n <= 6; ++n) form->values.t_flags.Set(n);
  }
  vrd::TForm1& Form() { return *form; }
  void BackToPlay() {
    form->flags.run_mode = vrd::shell::kModeScript;
    form->flags.choice_wait = vrd::shell::kChoiceNone;
  }
  vrd::testing::TempFolder folder;
  vrd::platform::HeadlessPlatform platform;
  vrd::platform::SettingsStore settings{folder / "settings.ini"};
  std::unique_ptr<vrd::TForm1> form;
};

// Enters a mode with `enter` in every iteration and goes back to play
// untimed; `prepare` runs untimed before each entry.
template <class Enter, class Prepare>
void EnterEachTime(benchmark::State& state, Enter enter, Prepare prepare) {
  BenchGame game;
  for (auto _ : state) {
    state.PauseTiming();
    prepare(game.Form());
    state.ResumeTiming();
    enter(game.Form());
    state.PauseTiming();
    // The meter leaves by its own roll-out; the other modes only need play back.
    if (game.Form().flags.run_mode == vrd::shell::kModeYaki) {
      vrd::modes::CloseJealousyMeter(game.Form());
    }
    game.BackToPlay();
    state.ResumeTiming();
  }
  state.counters["of_budget"] = ShareOf(kEnterBudgetSeconds);
}

void Nothing(vrd::TForm1& /*form*/) {}

void BM_EnterRecollection(benchmark::State& state) {
  EnterEachTime(state, vrd::modes::EnterRecollection, Nothing);
}
BENCHMARK(BM_EnterRecollection)->Unit(benchmark::kMillisecond);

void BM_OpenGallery(benchmark::State& state) {
  EnterEachTime(
      state, [](vrd::TForm1& form) { vrd::modes::OpenViewer(form, "VIEW_1"); }, Nothing);
}
BENCHMARK(BM_OpenGallery)->Unit(benchmark::kMillisecond);

void BM_ShowScenarioTree(benchmark::State& state) {
  EnterEachTime(
      state, [](vrd::TForm1& form) { vrd::modes::ShowTree(form, 0); }, Nothing);
}
BENCHMARK(BM_ShowScenarioTree)->Unit(benchmark::kMillisecond);

// With the pictures loaded anew each time, as "MemorySaveMode" has it.
void BM_ShowMap(benchmark::State& state) {
  EnterEachTime(
      state, [](vrd::TForm1& form) { vrd::modes::ShowMap(form, "TOWNA"); },
      [](vrd::TForm1& form) { form.modes.map.pictures_loaded = false; });
}
BENCHMARK(BM_ShowMap)->Unit(benchmark::kMillisecond);

// The pictures and every frame of the roll-in; the pacing's waits cost
// nothing on the virtual clock, so this is the work the frames take.
void BM_OpenJealousyMeter(benchmark::State& state) {
  EnterEachTime(
      state, [](vrd::TForm1& form) { vrd::modes::OpenJealousyMeter(form, 0); },
      [](vrd::TForm1& form) { form.values.table.V(910) = 7; });
}
BENCHMARK(BM_OpenJealousyMeter)->Unit(benchmark::kMillisecond);

// The pointer moving from one thumbnail to the next: its highlight copied and
// presented, and the fade step of the tick that follows.
void BM_GalleryHoverFrame(benchmark::State& state) {
  BenchGame game;
  vrd::modes::OpenViewer(game.Form(), "VIEW_1");
  int entry = 0;
  for (auto _ : state) {
    vrd::modes::GalleryHover(game.Form(), entry == 0 ? 100 : 350, 150);
    vrd::modes::GalleryTick(game.Form());
    entry ^= 1;
  }
  state.counters["of_budget"] = ShareOf(kHoverBudgetSeconds);
}
BENCHMARK(BM_GalleryHoverFrame)->Unit(benchmark::kMicrosecond);

// The pointer moving from one scene title to the next: the screen presented
// again and the title drawn green over it.
void BM_RecollectionHoverFrame(benchmark::State& state) {
  BenchGame game;
  vrd::modes::EnterRecollection(game.Form());
  int cell = 0;
  for (auto _ : state) {
    vrd::modes::RecollectionHoverAt(game.Form(), cell == 0 ? 30 : 180, 154);
    cell ^= 1;
  }
  state.counters["of_budget"] = ShareOf(kHoverBudgetSeconds);
}
BENCHMARK(BM_RecollectionHoverFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
