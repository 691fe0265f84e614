// The mask transitions: a grey mask drawn at run time decides, per byte, how
// far the window has turned from the previous screen to the new frame.
// Each routine runs its transition by its own timed loop and returns early
// when the run is cut short; the comment gives its number.
#pragma once

namespace vrd::render {

class TransitionRun;

void SoftCircle(TransitionRun& run);  // 21
void SoftStar(TransitionRun& run);    // 22
void SoftWedges(TransitionRun& run);  // 23
void RisingStar(TransitionRun& run);  // 24

}  // namespace vrd::render
