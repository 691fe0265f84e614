/*
 * Picks a transition routine by number and runs it between setting and clearing the busy flags.
 * Each routine works through a TransitionRun made for that one call, and reports an early end
 * through the abort request and the cut-short value, both reset beforehand.
 */
#include "engine/render/transition.h"

#include <array>

#include "engine/render/screen_update.h"
#include "engine/render/transition_run.h"
#include "engine/render/transitions_blend.h"
#include "engine/render/transitions_mask.h"
#include "engine/render/transitions_reveal.h"
#include "engine/shell/tform1.h"

namespace vrd::render {
namespace {

void Cut(TransitionRun& run) {
  run.ShowWhole(run.new_frame());
}

using TransitionRoutine = void (*)(TransitionRun&);
// The position in this table is the transition number, so reordering changes what a number shows.
// Entry 0 must stay Cut, the fallback of RunTransition.
constexpr std::array<TransitionRoutine, 25> kTransitions = {
    Cut,
    VerticalBlinds,
    HorizontalBlinds,
    SoftWipe,
    Iris,
    RandomTiles,
    QuickCrossFade,
    InterlacedRows,
    InterlacedColumns,
    StandardCrossFade,
    GrowingSquares64,
    GrowingSquares32,
    GradientWipe,
    SlowCrossFade,
    RandomStreaks,
    ColourMorph,
    SlantedStrips,
    DitheredFade,
    HalvesSlideIn,
    PushRight,
    Mosaic,
    SoftCircle,
    SoftStar,
    SoftWedges,
    RisingStar,
};

}  // namespace

void RunTransition(TForm1& form, int transition) {
  form.flags.modal_busy = 1;
  form.flags.effect_busy = 1;
  // Clearing the old request keeps an earlier click from ending this run at its first check.
  form.flags.abort_request = shell::kAbortNone;
  form.values.table.S(sys::kTransitionCutShort) = 0;
  // The player's plain-graphics setting and skipping turn every transition
  // into a cut; numbers past the last one show nothing.
  if (transition < 0 || form.config.gmode != 0 || form.flags.skip_state != shell::kSkipOff) {
    transition = 0;
  }
  // A number of 25 or more skips the run but still reaches the clean-up below, so the busy flags
  // are cleared.
  if (transition < static_cast<int>(kTransitions.size())) {
    TransitionRun run(form);
    kTransitions[static_cast<std::size_t>(transition)](run);
  }
  Screen& screen = form.screen;
  if (form.values.table.S(sys::kFullScreenText) != 0) {
    screen.previous_screen = screen.display_buffer;
  }
  text::ApplyTextFont(form);
  form.flags.modal_busy = 0;
  form.flags.effect_busy = 0;
}

}  // namespace vrd::render
