// Text drawn in one go rather than from glyph cells (ruby, subtitles, banners,
// the backlog, credits): the same faces, anti-aliased, without a shadow.
#pragma once

#include <string_view>

#include "engine/render/picture.h"
#include "engine/text/text_palette.h"
#include "platform/fonts/font_library.h"

namespace vrd {
class TForm1;
}

namespace vrd::text {

struct TextStyle {
  int pixel_height = 32;  // the em in pixels
  Rgb colour{255, 255, 255};
  bool bold = false;
};

// Draws CP932 text with the top of its line at y (the baseline lies the face's
// ascent lower) starting at x. A byte sequence that names no character, or a
// character the face lacks, leaves a gap of half the em. Clipped to the picture.
void DrawTextAt(render::Picture& target, int x, int y, std::string_view cp932,
                const TextStyle& style, platform::fonts::Face& face);
// The width DrawTextAt advances over the text.
int MeasureText(std::string_view cp932, int pixel_height, bool bold, platform::fonts::Face& face);

// The same with the glyph face and the settings' weight; nothing is drawn and
// the width is half the height a byte when no face could be opened.
void DrawTextAt(TForm1& form, render::Picture& target, int x, int y, std::string_view cp932,
                int pixel_height, Rgb colour);
int MeasureText(TForm1& form, std::string_view cp932, int pixel_height);

}  // namespace vrd::text
