// Lettering for the demo's system pictures and title cards, drawn as brush strokes: capital
// Latin letters and digits on a 4 x 6 grid, and the four characters of the game's title on a 10 x
// 10 grid. No font file is involved, so every build paints the same letters.
#pragma once

#include <string_view>

#include "demo/art/mask.h"

namespace vrd::demo_art {

// `text` (A-Z, 0-9, '.', '-', '%', '/' and blanks) with its top-left at (x, y),
// capitals `height` pixels tall, strokes `weight` pixels wide, letters `spacing` apart beyond
// their own width.
Mask LatinTextMask(std::string_view text, float x, float y, float height, float weight,
                   float spacing);
// The width LatinTextMask takes for `text`.
float LatinTextWidth(std::string_view text, float height, float spacing);

// The title characters 星, 見, の, 丘 (index 0-3) in a `size` square with its top-left at
// (x, y); strokes taper from `weight` to two thirds of it, like a brush.
Mask TitleCharacterMask(int index, float x, float y, float size, float weight);

}  // namespace vrd::demo_art
