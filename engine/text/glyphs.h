// Drawing characters from anti-aliased coverage cells: rendered once at the
// settings' face, size and weight, cached, then blended twice onto a picture,
// first as a soft black shadow one pixel down and right, then in the current
// text colour.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/picture.h"
#include "engine/text/glyph_cache.h"
#include "engine/text/glyph_cell.h"
#include "engine/text/text_palette.h"
#include "platform/fonts/font_library.h"

namespace vrd {
class TForm1;
}

namespace vrd::text {

struct GlyphState {
  platform::fonts::FontLibrary fonts;
  // The face of the settings' name; empty when no Japanese font is installed,
  // and then no character is drawn.
  std::optional<platform::fonts::Face> face;
  std::string face_name;  // the settings' name (CP932) the face was opened for
  GlyphCache cache;
  GlyphCell cell{};  // the current glyph
  // Whether the current glyph is drawable. A character that cannot be drawn
  // leaves the picture exactly as it was, where blending clear masks would
  // still take one level off every byte.
  bool glyph_ready = false;
  // 32 x 35 working pictures: the current coverage and its shadow as grey
  // pictures, the shadow's black and the current text colour.
  render::Picture glyph_mask;
  render::Picture shadow_mask;
  render::Picture shadow_colour;
  render::Picture text_colour;
  Rgb remembered_colour{255, 255, 255};  // what `text_colour` is filled with
};

// Points of the settings at the screen's 96 dots per inch, rounded: 24 -> 32.
constexpr int PointsToPixels(int points) {
  return (points * 96 + 36) / 72;
}

// Opens the face of the settings, makes the working pictures, fills the cache
// and forces the text colour to white.
void InitGlyphRenderer(TForm1& form);
// Empties the cache and renders the common characters into it, reopening the
// face first when the settings name another.
void RebuildGlyphCache(TForm1& form);

// Makes the character current: its cell (cached or rendered now, at the
// settings' size and weight) and its shadow. A character that cannot be drawn
// leaves both clear, so the blend changes nothing.
void PrepareGlyph(TForm1& form, std::uint16_t code);
// The same for the character at the front of a byte string.
void PrepareGlyphAt(TForm1& form, std::string_view bytes);

// Blends the current glyph and its shadow onto a 24-bit picture with the
// cell's top-left corner at (x, y). The part outside the picture is dropped.
void DrawGlyphCell(TForm1& form, render::Picture& target, int x, int y);
// Into the display buffer, then onto the window at once.
void DrawGlyphToScreen(TForm1& form, int x, int y);

// Selects a palette entry for the glyphs drawn after it; the colour picture is
// refilled only when the colour changes.
void SelectTextColour(TForm1& form, int index);

// Draws a whole string in the colour, centred on `centre_x`, cells' top at y.
// The step is 10 pixels a byte, or 9 for strings over 27 bytes.
void DrawCentredText(TForm1& form, std::string_view text, int centre_x, render::Picture& target,
                     int colour_index, int y);

}  // namespace vrd::text
