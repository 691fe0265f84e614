// Text drawn in one go rather than from glyph cells (ruby, subtitles, banners,
// the backlog, credits): the same faces, anti-aliased, without a shadow.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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

// Glyphs kept by character for text that is drawn again and again in one
// face, size and weight: the backlog's list draws up to 29 lines at every
// scroll step. `Keep` empties it when the face or weight is not the one its
// glyphs were made with.
class GlyphMemo {
 public:
  void Keep(std::string_view face_name, bool bold, int pixel_height);
  const platform::fonts::GlyphBitmap* Find(char32_t code_point, platform::fonts::Face& face,
                                           const platform::fonts::RasterRequest& request);

 private:
  std::string face_name_;
  bool bold_ = false;
  int pixel_height_ = 0;
  std::unordered_map<char32_t, std::optional<platform::fonts::GlyphBitmap>> glyphs_;
};

// DrawTextAt with the glyph face and weight of the settings, its glyphs kept in `memo`.
void DrawTextAt(TForm1& form, render::Picture& target, int x, int y, std::string_view cp932,
                int pixel_height, Rgb colour, GlyphMemo& memo);

}  // namespace vrd::text
