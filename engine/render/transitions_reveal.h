// The reveal transitions: each frame copies some rectangles of the new frame
// onto the window and touches no pixel data itself (the slanted strips, which
// grow the new frame inside the previous screen, are the one exception).
// Each routine runs its transition by its own timed loop and returns early
// when the run is cut short; the comment gives its number.
#pragma once

namespace vrd::render {

class TransitionRun;

void VerticalBlinds(TransitionRun& run);     // 1
void HorizontalBlinds(TransitionRun& run);   // 2
void SoftWipe(TransitionRun& run);           // 3
void Iris(TransitionRun& run);               // 4
void InterlacedRows(TransitionRun& run);     // 7
void InterlacedColumns(TransitionRun& run);  // 8
void GrowingSquares64(TransitionRun& run);   // 10
void GrowingSquares32(TransitionRun& run);   // 11
void RandomStreaks(TransitionRun& run);      // 14
void SlantedStrips(TransitionRun& run);      // 16
void HalvesSlideIn(TransitionRun& run);      // 18
void PushRight(TransitionRun& run);          // 19

}  // namespace vrd::render
