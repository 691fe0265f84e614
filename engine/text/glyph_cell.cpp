/*
 * Builds the coverage cell of one character from a rasterised bitmap. PlaceGlyph clears the cell
 * and writes the bitmap into it as mask bytes, EmboldenCell may then thicken the strokes in place,
 * and BlurShadow derives a second cell from the result. The shadow has to come last, or it would
 * not match a bold glyph.
 */
#include "engine/text/glyph_cell.h"

#include <algorithm>
#include <cstddef>

namespace vrd::text {
namespace {

// Where a pixel of the cell lies in its bytes.
std::size_t CellIndex(int row, int column) {
  return static_cast<std::size_t>(row) * kCellWidth + static_cast<std::size_t>(column);
}

}  // namespace

bool PlaceGlyph(const platform::fonts::GlyphBitmap& glyph, int ascent, GlyphCell& cell) {
  const long padded_row = (static_cast<long>(glyph.width) + 3) / 4 * 4;
  const long size = padded_row * glyph.rows;
  // A glyph 30 wide pads to 32 bytes a row: 34 rows make 1088 and pass, 35 rows make 1120 and are
  // refused.
  if (glyph.width <= 0 || glyph.rows <= 0 || size >= kCellBytes) return false;
  if (glyph.coverage.size() < static_cast<std::size_t>(glyph.width) * glyph.rows) return false;
  cell.fill(0);
  // With ascent 28 and glyph top 25 the bitmap starts at cell row 5.
  const int first_row = 2 + (ascent - glyph.top);
  for (int r = 0; r < glyph.rows; ++r) {
    const int row = first_row + r;
    if (row < 0 || row >= kCellHeight) continue;
    for (int c = 0; c < glyph.width; ++c) {
      const int column = glyph.left + c;
      if (column < 0 || column >= kCellWidth) continue;
      const std::uint8_t coverage =
          glyph.coverage[static_cast<std::size_t>(r) * glyph.width + static_cast<std::size_t>(c)];
      cell[CellIndex(row, column)] = LevelToMask(CoverageLevel(coverage));
    }
  }
  return true;
}

void EmboldenCell(GlyphCell& cell) {
  bool reaches_last_column = false;
  for (int row = 0; row < kCellHeight; ++row) {
    // One inked row is enough to turn the whole cell leftward, so that all rows thicken the same
    // way.
    reaches_last_column |= cell[CellIndex(row, kCellWidth - 1)] != 0;
  }
  for (int row = 0; row < kCellHeight; ++row) {
    std::uint8_t* line = cell.data() + static_cast<std::ptrdiff_t>(row) * kCellWidth;
    if (reaches_last_column) {
      for (int column = 0; column + 1 < kCellWidth; ++column) {
        // Each pass runs towards the side it reads from, so the neighbour still has its old value.
        // The opposite direction would smear a stroke along the entire row.
        line[column] = std::max(line[column], line[column + 1]);
      }
    } else {
      for (int column = kCellWidth - 1; column > 0; --column) {
        line[column] = std::max(line[column], line[column - 1]);
      }
    }
  }
}

void BlurShadow(const GlyphCell& cell, GlyphCell& shadow) {
  shadow.fill(0);
  auto at = [&cell](int row, int column) { return static_cast<int>(cell[CellIndex(row, column)]); };
  for (int i = 1; i <= kCellHeight - 2; ++i) {
    for (int j = 1; j <= kCellWidth - 2; ++j) {
      const int sum = at(i - 1, j) + at(i, j - 1) + at(i, j + 1) + at(i + 1, j);
      // Neighbours 255, 255, 0 and 0 sum to 510 and give 127.
      shadow[CellIndex(i + 1, j)] = static_cast<std::uint8_t>(sum >> 2);
    }
  }
}

}  // namespace vrd::text
