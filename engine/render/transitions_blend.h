// The blending transitions: their frames are computed in the work buffer (or,
// for the colour morph, in the previous screen) through the pixel operations.
// Each routine runs its transition by its own timed loop and returns early
// when the run is cut short; the comment gives its number.
#pragma once

namespace vrd::render {

class TransitionRun;

void RandomTiles(TransitionRun& run);        // 5
void QuickCrossFade(TransitionRun& run);     // 6
void StandardCrossFade(TransitionRun& run);  // 9
void GradientWipe(TransitionRun& run);       // 12
void SlowCrossFade(TransitionRun& run);      // 13
void ColourMorph(TransitionRun& run);        // 15
void DitheredFade(TransitionRun& run);       // 17
void Mosaic(TransitionRun& run);             // 20

}  // namespace vrd::render
