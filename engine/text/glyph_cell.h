// The coverage cell one character is drawn from: 32 x 35 bytes, row by row,
// 0 transparent to 255 fully covered. The cell's top-left corner is the point
// at which the character is placed.
#pragma once

#include <array>
#include <cstdint>

#include "platform/fonts/font_library.h"

namespace vrd::text {

inline constexpr int kCellWidth = 32;
inline constexpr int kCellHeight = 35;
inline constexpr int kCellBytes = kCellWidth * kCellHeight;

using GlyphCell = std::array<std::uint8_t, kCellBytes>;

// The 65 grey levels (0..64) the glyphs were designed with, from 8-bit
// coverage: level = round(c * 64 / 255). Rounding keeps full coverage at 64
// and a pixel covered by less than half of one level's share at 0, as counting
// covered sub-samples on an 8 x 8 grid does.
constexpr int CoverageLevel(std::uint8_t coverage) {
  return (coverage * 64 + 127) / 255;
}

// A level as mask byte: 0 stays transparent, any other level is lifted to at
// least a third of full so strokes stay solid: min(255, 3 * level + 90).
constexpr std::uint8_t LevelToMask(int level) {
  if (level <= 0) return 0;
  const int mask = 3 * level + 90;
  return static_cast<std::uint8_t>(mask > 255 ? 255 : mask);
}

// Places a rendered glyph into a cleared cell: bitmap row r, column c goes to
// cell row 2 + (ascent - top) + r, column left + c; whatever falls outside the
// cell is dropped. False, with the cell left alone, for a glyph with no pixels
// or one whose 8-bit bitmap with rows padded to 4 bytes would take 1120 bytes
// or more: such a character is not drawn at all.
bool PlaceGlyph(const platform::fonts::GlyphBitmap& glyph, int ascent, GlyphCell& cell);

// The bold weight made inside the cell: every stroke is thickened by one
// column, to the right, or to the left when the ink already reaches the last
// column. Thickening the outline instead would push full-width characters past
// the cell's right edge and past the size a cell may take, so bold would cut or
// lose characters the regular weight shows; this way a bold cell keeps every
// pixel of the regular one.
void EmboldenCell(GlyphCell& cell);

// The shadow of a cell: for cell rows 1..33 and columns 1..30, the mean of the
// four neighbours (up, left, right, down; the centre not counted) lands one row
// lower in `shadow`; every other byte is 0.
void BlurShadow(const GlyphCell& cell, GlyphCell& shadow);

}  // namespace vrd::text
