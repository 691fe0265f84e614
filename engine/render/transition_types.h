// The numbered transitions, one routine each. Each shows the new frame on the
// window by its own timed loop and returns early when the run is cut short.
#pragma once

namespace vrd::render {

class TransitionRun;

// Reveals: copy rectangles of the new frame onto the window, nothing else.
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

// Blends: per-pixel work through the pixel operations.
void RandomTiles(TransitionRun& run);        // 5
void QuickCrossFade(TransitionRun& run);     // 6
void StandardCrossFade(TransitionRun& run);  // 9
void GradientWipe(TransitionRun& run);       // 12
void SlowCrossFade(TransitionRun& run);      // 13
void ColourMorph(TransitionRun& run);        // 15
void DitheredFade(TransitionRun& run);       // 17
void Mosaic(TransitionRun& run);             // 20

// Masks drawn at run time.
void SoftCircle(TransitionRun& run);  // 21
void SoftStar(TransitionRun& run);    // 22
void SoftWedges(TransitionRun& run);  // 23
void RisingStar(TransitionRun& run);  // 24

}  // namespace vrd::render
