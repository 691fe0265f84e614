#include "engine/render/transitions_blend.h"

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/pixel_ops.h"
#include "engine/render/transition_frames.h"
#include "engine/render/transition_run.h"
#include "engine/shell/engine_random.h"

namespace vrd::render {
namespace {

constexpr int kTileColumns = 10;
constexpr int kTileCount = 100;
constexpr int kTileFadeSteps = 16;

void CopyWhole(const Picture& from, Picture& to) {
  to = from;
}

// The fade of types 9 and 13: the weight of the new frame rises by `step`
// per period of `period_ms`. A cut-short fade does not count as cut short.
void PacedCrossFade(TransitionRun& run, int step, std::uint32_t period_ms) {
  run.StartPacing();
  for (int weight = 0; weight <= 256;) {
    CrossFade(run.new_frame(), run.old_frame(), weight, run.work());
    run.ShowWhole(run.work());
    run.ProcessMessages();
    if (run.AbortRequested()) break;
    weight += step * run.PaceFrame(period_ms);
  }
  run.ShowWhole(run.new_frame());
}

}  // namespace

void RandomTiles(TransitionRun& run) {
  CopyWhole(run.old_frame(), run.work());
  std::array<int, kTileCount> order{};
  for (int i = 0; i < kTileCount; ++i) order[i] = i;
  for (int i = 0; i < kTileCount; ++i) std::swap(order[i], order[run.random().Next() % kTileCount]);
  // Positions outside the list are the empty padding on either side.
  auto draw_tile = [&run, &order](int position, int weight) {
    if (position < 0 || position >= kTileCount) return;
    const int tile = order[position];
    const int x = (tile % kTileColumns) * kFadeTileWidth;
    const int y = (tile / kTileColumns) * kFadeTileHeight;
    TileCrossFade(run.old_frame(), run.new_frame(), x, y, weight, run.work());
    run.Copy(run.work(), x, y, kFadeTileWidth, kFadeTileHeight, x, y);
  };
  run.StartPacing();
  bool dropped = false;
  for (int step = 0; step < kTileCount + kTileFadeSteps;) {
    // Tiles whose last steps were dropped still end fully new.
    if (step >= 4) {
      for (int position = step - 19; position <= step - 16; ++position) draw_tile(position, 0);
    }
    for (int position = step - kTileFadeSteps; position <= step; ++position) {
      draw_tile(position, 16 * (position - step + kTileFadeSteps));
    }
    run.Flush();
    if (run.CutShort()) return;
    const int steps = run.PaceFrame(20);
    dropped = dropped || steps > 1;
    step += steps;
  }
  // More than four dropped steps at once leave tiles of the old frame that
  // nothing would repaint: the window ends on the new frame whenever steps
  // were dropped.
  if (dropped) run.ShowWhole(run.new_frame());
}

void QuickCrossFade(TransitionRun& run) {
  run.StartPacing();
  for (int weight = 48; weight < 256;) {
    CrossFade(run.new_frame(), run.old_frame(), weight, run.work());
    run.ShowWhole(run.work());
    weight += 16 * run.PaceFrame(10);
  }
  run.Copy(run.new_frame(), 0, 0, kScreenWidth, kScreenHeight, 0, 0);
  if (run.CutShort()) return;
  run.Flush();
}

void StandardCrossFade(TransitionRun& run) {
  PacedCrossFade(run, 12, 40);
}

void SlowCrossFade(TransitionRun& run) {
  PacedCrossFade(run, 2, 50);
}

void GradientWipe(TransitionRun& run) {
  CopyWhole(run.old_frame(), run.work());
  run.StartPacing();
  for (int front = -280; front < kScreenWidth;) {
    GradientWipeFrame(run.old_frame(), run.new_frame(), front, run.work());
    run.ShowWhole(run.work());
    if (run.CutShort()) return;
    front += 8 * run.PaceFrame(20);
  }
}

void ColourMorph(TransitionRun& run) {
  // Unpaced: it runs as fast as the machine draws.
  for (int band_top = -124; band_top < 664; band_top += 8) {
    MorphBandFrame(run.old_frame(), run.new_frame(), band_top);
    run.ShowWhole(run.old_frame());
    if (run.CutShort()) return;
    run.ProcessMessages();
  }
}

void DitheredFade(TransitionRun& run) {
  CopyWhole(run.old_frame(), run.work());
  int steps = run.SystemValue(sys::kDitherFadeSteps);
  if (steps < 1 || steps > 128) steps = 16;
  std::vector<std::uint8_t> table;
  for (int step = 1; step <= steps; ++step) {
    // The table is the same for the four passes of a step.
    BuildDitherTable(step, steps, table);
    for (int pass = 0; pass < 4; ++pass) {
      const std::uint32_t deadline = run.Deadline(50);
      DitherPass(run.old_frame(), run.new_frame(), table, pass, run.work());
      run.ShowWhole(run.work());
      if (run.CutShort()) return;
      run.WaitUntil(deadline);
    }
  }
}

void Mosaic(TransitionRun& run) {
  static constexpr std::array<int, 10> kBlockSizes = {2, 3, 4, 6, 8, 12, 16, 20, 28, 40};
  run.StartPacing();
  for (int i = 0; i < 10;) {
    MosaicFrame(run.old_frame(), kBlockSizes[i], run.work());
    run.ShowWhole(run.work());
    if (run.CutShort()) return;
    i += run.PaceFrame(80);
  }
  for (int i = 9; i >= 0;) {
    MosaicFrame(run.new_frame(), kBlockSizes[i], run.work());
    run.ShowWhole(run.work());
    if (run.CutShort()) return;
    i -= run.PaceFrame(80);
  }
  run.ShowWhole(run.new_frame());
}

}  // namespace vrd::render
