/*
 * Turns character codes into blended pixels through one shared current glyph in GlyphState.
 * PrepareGlyph takes the cell from the cache or renders it, then expands it and its shadow into
 * grey masks; DrawGlyphCell blends the shadow colour and the text colour through those masks.
 * InitGlyphRenderer has to run first, because it sizes the working pictures. After that a caller
 * selects a colour, prepares a character and draws it, and both choices hold until they are
 * replaced.
 */
#include "engine/text/glyphs.h"

#include <algorithm>
#include <cstring>

#include "engine/render/pixel_ops.h"
#include "engine/render/screen.h"
#include "engine/shell/tform1.h"
#include "engine/text/character_code.h"

namespace vrd::text {
namespace {

// A cell row is 32 * 3 = 96 bytes, which is exactly 12 groups of 8, so no pixels are left over.
constexpr int kCellGroups = kCellWidth * 3 / 8;

void OpenSettingsFace(TForm1& form) {
  GlyphState& glyphs = form.text.glyphs;
  glyphs.face = glyphs.fonts.OpenFace(form.config.font_name);
  // The name is recorded even if no face was opened; RebuildGlyphCache tests the face as well and
  // so tries again.
  glyphs.face_name = form.config.font_name;
}

// Renders the character into the current cell; false when it cannot be drawn.
bool RenderCell(TForm1& form, std::uint16_t code) {
  GlyphState& glyphs = form.text.glyphs;
  if (!glyphs.face) return false;
  const std::optional<char32_t> code_point = CodeToCodePoint(code);
  if (!code_point) return false;
  // The size is always the settings' size at the moment of rendering. The
  // regular outline is placed and the bold weight made inside the cell, so
  // whether a character is drawn and where it sits never depend on the weight.
  const platform::fonts::RasterRequest request{PointsToPixels(form.config.font_size),
                                               /*bold=*/false, true};
  const auto bitmap = glyphs.face->Rasterise(*code_point, request);
  if (!bitmap) return false;
  if (!PlaceGlyph(*bitmap, glyphs.face->Ascent(request.pixel_size), glyphs.cell)) return false;
  // The weight and size in force now become part of the cached cell. After either setting changes,
  // cells already cached keep the old look until RebuildGlyphCache runs.
  if (form.config.font_bold != 0) EmboldenCell(glyphs.cell);
  return true;
}

// The coverage is repeated for all three channels so that a mask byte sits at the same offset as
// the colour byte it weights.
void CellToGreyPicture(const GlyphCell& cell, render::Picture& picture) {
  for (int row = 0; row < kCellHeight; ++row) {
    std::uint8_t* out = picture.Row(row);
    for (int column = 0; column < kCellWidth; ++column) {
      const std::uint8_t value = cell[static_cast<std::size_t>(row) * kCellWidth + column];
      out[column * 3] = out[column * 3 + 1] = out[column * 3 + 2] = value;
    }
  }
}

// One cell row blended into the target row y from column x: whole rows that
// fit go through the shared blend, the rest pixel by pixel with the same rule.
void BlendCellRow(render::Picture& target, int x, int y, const std::uint8_t* source,
                  const std::uint8_t* mask) {
  if (y < 0 || y >= target.height) return;
  std::uint8_t* row = target.Row(y);
  if (x >= 0 && x + kCellWidth <= target.width) {
    std::uint8_t* at = row + static_cast<std::ptrdiff_t>(x) * 3;
    // The target row is both background and output, so the blend works in place.
    render::MaskedBlend(at, source, kCellGroups, mask, at);
    return;
  }
  for (int column = 0; column < kCellWidth; ++column) {
    const int px = x + column;
    if (px < 0 || px >= target.width) continue;
    for (int channel = 0; channel < 3; ++channel) {
      const int i = column * 3 + channel;
      std::uint8_t& dst = row[px * 3 + channel];
      // The division by 256 rounds down: a target byte of 200 under mask 0 becomes 199, and a
      // source of 255 under mask 255 gives 254.
      const int value = dst * (255 - mask[i]) / 256 + source[i] * mask[i] / 256;
      dst = static_cast<std::uint8_t>(std::min(255, value));
    }
  }
}

}  // namespace

void InitGlyphRenderer(TForm1& form) {
  GlyphState& glyphs = form.text.glyphs;
  OpenSettingsFace(form);
  for (render::Picture* picture :
       {&glyphs.glyph_mask, &glyphs.shadow_mask, &glyphs.shadow_colour, &glyphs.text_colour}) {
    picture->Resize(kCellWidth, kCellHeight);
  }
  glyphs.shadow_colour.Fill(0, 0, 0);
  // This must follow the resizing above, because PrepareGlyph returns at once while glyph_mask
  // does not have the cell's width.
  RebuildGlyphCache(form);
  // Two different colours in a row: the colour picture is certainly filled.
  SelectTextColour(form, 1);
  SelectTextColour(form, 0);
}

void RebuildGlyphCache(TForm1& form) {
  GlyphState& glyphs = form.text.glyphs;
  // Only the font name is compared, since size and weight are read from the settings at each
  // rendering.
  if (!glyphs.face || glyphs.face_name != form.config.font_name) OpenSettingsFace(form);
  glyphs.cache.Clear();
  // Prefilling goes through the shared current glyph, so whatever was prepared before a rebuild
  // has to be prepared again before it is drawn.
  for (std::uint16_t code : PrefilledCodes()) PrepareGlyph(form, code);
}

void PrepareGlyph(TForm1& form, std::uint16_t code) {
  GlyphState& glyphs = form.text.glyphs;
  if (glyphs.glyph_mask.width != kCellWidth) return;  // before InitGlyphRenderer
  std::fill(glyphs.glyph_mask.pixels.begin(), glyphs.glyph_mask.pixels.end(), 0);
  std::fill(glyphs.shadow_mask.pixels.begin(), glyphs.shadow_mask.pixels.end(), 0);
  // Masks and flag are reset before anything can fail, so that a character without a cell does not
  // show the previous one.
  glyphs.glyph_ready = false;
  if (const GlyphCell* cached = glyphs.cache.Find(code)) {
    glyphs.cell = *cached;
  } else {
    // Failures are not cached; such a character is tried anew each time it comes up.
    if (!RenderCell(form, code)) return;
    // A full cache needs no handling, as the cell has already been rendered into glyphs.cell.
    glyphs.cache.Add(code, glyphs.cell);
  }
  CellToGreyPicture(glyphs.cell, glyphs.glyph_mask);
  GlyphCell shadow;
  // The cache holds only the glyph's own cell, so the shadow is worked out again on each call, for
  // cached characters too.
  BlurShadow(glyphs.cell, shadow);
  CellToGreyPicture(shadow, glyphs.shadow_mask);
  glyphs.glyph_ready = true;
}

void PrepareGlyphAt(TForm1& form, std::string_view bytes) {
  PrepareGlyph(form, CharacterCodeAt(bytes).code);
}

void DrawGlyphCell(TForm1& form, render::Picture& target, int x, int y) {
  GlyphState& glyphs = form.text.glyphs;
  if (!glyphs.glyph_ready) return;
  for (int row = 0; row < kCellHeight; ++row) {
    // Only x is shifted here, because BlurShadow has already moved the shadow one row down. The
    // shadow goes first so that the text covers it.
    BlendCellRow(target, x + 1, y + row, glyphs.shadow_colour.Row(row),
                 glyphs.shadow_mask.Row(row));
    BlendCellRow(target, x, y + row, glyphs.text_colour.Row(row), glyphs.glyph_mask.Row(row));
  }
}

void DrawGlyphToScreen(TForm1& form, int x, int y) {
  render::Picture& display = form.screen.display_buffer;
  render::Picture& pb = form.screen.pb;
  DrawGlyphCell(form, display, x, y);
  const int left = std::max(x, 0);
  // The copied area is clipped to both pictures: at x = -5 the columns 0 to 26 are copied.
  const int right = std::min({x + kCellWidth, display.width, pb.width});
  if (right <= left) return;
  const int bottom = std::min({y + kCellHeight, display.height, pb.height});
  for (int row = std::max(y, 0); row < bottom; ++row) {
    std::memcpy(pb.Row(row) + left * 3, display.Row(row) + left * 3,
                static_cast<std::size_t>(right - left) * 3);
  }
  render::PresentPB(form);
}

void SelectTextColour(TForm1& form, int index) {
  GlyphState& glyphs = form.text.glyphs;
  const Rgb colour = PaletteColour(index);
  // The comparison is by colour, not index, so two entries of the same colour share one fill.
  // Anything else that writes to text_colour would go unnoticed here.
  if (colour == glyphs.remembered_colour) return;
  glyphs.text_colour.Fill(colour.blue, colour.green, colour.red);
  glyphs.remembered_colour = colour;
}

void DrawCentredText(TForm1& form, std::string_view text, int centre_x, render::Picture& target,
                     int colour_index, int y) {
  SelectTextColour(form, colour_index);
  const int length = static_cast<int>(text.size());
  for (int k = 1; k <= length;) {
    // k is the 1-based byte position, and centring counts bytes, not characters. Four bytes around
    // 400 put two-byte characters at x 390 and 410; 28 bytes use the narrower step and start at 9
    // + 400 - 126 = 283.
    const int x = length > 27 ? static_cast<int>(k * 9 + centre_x - length * 4.5)
                              : k * 10 + centre_x - length * 5;
    PrepareGlyphAt(form, text.substr(static_cast<std::size_t>(k - 1)));
    // A character that cannot be drawn still takes up its step, leaving a gap.
    DrawGlyphCell(form, target, x, y);
    // Here any byte with its high bit set starts a two-byte character.
    k += (static_cast<unsigned char>(text[static_cast<std::size_t>(k - 1)]) & 0x80) ? 2 : 1;
  }
}

}  // namespace vrd::text
