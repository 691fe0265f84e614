// How the engine reads pictures drawn with a mask: the colour and its opacity (as grey) laid
// out side by side in one opaque picture. Parts are painted with alpha first and laid out last.
#pragma once

#include "demo/art/canvas.h"

namespace vrd::demo_art {

// The un-premultiplied colour of a pixel (black where nothing is painted) and its opacity.
Color ColourAt(const Canvas& canvas, int x, int y);
float AlphaAt(const Canvas& canvas, int x, int y);
inline Color Grey(float level) {
  return {level, level, level};
}

// Colour in the left half, opacity in the right half.
Canvas SideBySide(const Canvas& look);

}  // namespace vrd::demo_art
