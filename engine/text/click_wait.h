// The click-wait marker's picture when the game brings none.
#pragma once

#include "engine/render/picture.h"

namespace vrd::text {

inline constexpr int kMarkerSize = 24;
inline constexpr int kMarkerFrames = 16;

// 16 frames of a small white arrow that bobs down and back, side by side in
// the top 24 rows, with their opacity in the 24 rows below.
void MakeDefaultClickMarker(render::Picture& marker);

}  // namespace vrd::text
