/*
 * Draws and measures single lines of CP932 text. Both jobs run through one loop, Walk, which turns
 * the text into code points and moves a pen along them; with a target it also blends each glyph,
 * without one it only adds up advances. The overloads that take a form get the face and weight
 * from the form's state and hand on to the same loop. The GlyphMemo overload lets rasterised
 * glyphs outlive the call, so text drawn again costs a lookup per character.
 */
#include "engine/text/system_text.h"

#include <optional>
#include <string>

#include "engine/shell/tform1.h"
#include "engine/text/character_code.h"
#include "platform/text_codec.h"

namespace vrd::text {
namespace {

void BlendGlyph(render::Picture& target, int x, int y, const platform::fonts::GlyphBitmap& glyph,
                Rgb colour) {
  // Picture rows hold three bytes a pixel, blue first, so this order lets the channel index serve
  // both arrays.
  const std::uint8_t source[3] = {colour.blue, colour.green, colour.red};
  for (int r = 0; r < glyph.rows; ++r) {
    const int py = y + r;
    if (py < 0 || py >= target.height) continue;
    std::uint8_t* row = target.Row(py);
    for (int c = 0; c < glyph.width; ++c) {
      const int px = x + c;
      if (px < 0 || px >= target.width) continue;
      const int a = glyph.coverage[static_cast<std::size_t>(r) * glyph.width + c];
      if (a == 0) continue;
      for (int channel = 0; channel < 3; ++channel) {
        std::uint8_t& dst = row[px * 3 + channel];
        // The 127 rounds to the nearest value instead of down: 200 under a source of 100 at
        // coverage 128 is 38200 / 255 = 149.8, stored as 150.
        dst = static_cast<std::uint8_t>((dst * (255 - a) + source[channel] * a + 127) / 255);
      }
    }
  }
}

// The pen position after the text; with `target`, the text is drawn on the way
// with the top of its line at `y`.
int Walk(std::string_view cp932, const platform::fonts::RasterRequest& request,
         platform::fonts::Face& face, render::Picture* target, int x, int y, Rgb colour,
         GlyphMemo* memo = nullptr) {
  const std::string utf8 = platform::Cp932ToUtf8Lossy(cp932);
  // One baseline serves the whole line; each glyph is hung from it by its own `top`, so tall and
  // low bitmaps line up.
  const int baseline = target ? y + face.Ascent(request.pixel_size) : 0;
  std::string_view rest = utf8;
  int pen = 0;
  while (!rest.empty()) {
    const char32_t code_point = PopUtf8CodePoint(rest);
    std::optional<int> advance;
    if (target) {
      // Owns the bitmap when there is no memo. It is declared outside the branch because `glyph`
      // points into it until the blend is done.
      std::optional<platform::fonts::GlyphBitmap> fresh;
      const platform::fonts::GlyphBitmap* glyph = nullptr;
      if (memo) {
        glyph = memo->Find(code_point, face, request);
      } else if ((fresh = face.Rasterise(code_point, request))) {
        glyph = &*fresh;
      }
      if (glyph) {
        BlendGlyph(*target, x + pen + glyph->left, baseline - glyph->top, *glyph, colour);
        advance = glyph->advance;
      }
    } else {
      advance = face.Advance(code_point, request);
    }
    // A character without a glyph still moves the pen, by 16 at a size of 32, so the rest of the
    // line keeps its place.
    pen += advance.value_or(request.pixel_size / 2);
  }
  return pen;
}

}  // namespace

void DrawTextAt(render::Picture& target, int x, int y, std::string_view cp932,
                const TextStyle& style, platform::fonts::Face& face) {
  if (style.pixel_height <= 0) return;
  Walk(cp932, {style.pixel_height, style.bold, true}, face, &target, x, y, style.colour);
}

int MeasureText(std::string_view cp932, int pixel_height, bool bold, platform::fonts::Face& face) {
  if (pixel_height <= 0) return 0;
  return Walk(cp932, {pixel_height, bold, true}, face, nullptr, 0, 0, {});
}

void DrawTextAt(TForm1& form, render::Picture& target, int x, int y, std::string_view cp932,
                int pixel_height, Rgb colour) {
  auto& face = form.text.glyphs.face;
  if (!face) return;
  DrawTextAt(target, x, y, cp932, {pixel_height, colour, form.config.font_bold != 0}, *face);
}

// Has to run before Find: the map is keyed by character alone, so glyphs of another face, weight
// or height would be handed out as if they fitted.
void GlyphMemo::Keep(std::string_view face_name, bool bold, int pixel_height) {
  if (face_name == face_name_ && bold == bold_ && pixel_height == pixel_height_) return;
  face_name_ = std::string(face_name);
  bold_ = bold;
  pixel_height_ = pixel_height;
  glyphs_.clear();
}

const platform::fonts::GlyphBitmap* GlyphMemo::Find(char32_t code_point,
                                                    platform::fonts::Face& face,
                                                    const platform::fonts::RasterRequest& request) {
  auto [at, added] = glyphs_.try_emplace(code_point);
  // A failed rasterisation stays in the map as an empty entry, so a character the face lacks is
  // asked for once and then gives null each time. The pointer returned holds until Keep empties
  // the map.
  if (added) at->second = face.Rasterise(code_point, request);
  return at->second ? &*at->second : nullptr;
}

void DrawTextAt(TForm1& form, render::Picture& target, int x, int y, std::string_view cp932,
                int pixel_height, Rgb colour, GlyphMemo& memo) {
  auto& face = form.text.glyphs.face;
  if (!face || pixel_height <= 0) return;
  const bool bold = form.config.font_bold != 0;
  memo.Keep(form.text.glyphs.face_name, bold, pixel_height);
  Walk(cp932, {pixel_height, bold, true}, *face, &target, x, y, colour, &memo);
}

int MeasureText(TForm1& form, std::string_view cp932, int pixel_height) {
  auto& face = form.text.glyphs.face;
  // Multiplying before halving keeps odd heights exact to the pixel: 3 bytes at height 25 give 37,
  // not 36.
  if (!face) return static_cast<int>(cp932.size()) * pixel_height / 2;
  return MeasureText(cp932, pixel_height, form.config.font_bold != 0, *face);
}

}  // namespace vrd::text
