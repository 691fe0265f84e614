// The character grid: clearing it, laying characters into it and drawing it
// again.
#include "engine/text/text_page.h"

#include <algorithm>
#include <cstring>

#include "engine/shell/tform1.h"
#include "engine/text/glyph_cell.h"
#include "engine/text/inline_codes.h"
#include "engine/text/message_window.h"
#include "engine/text/text.h"

namespace vrd::text {
namespace {

bool FullScreenText(const TForm1& form) {
  return form.values.table.S(sys::kFullScreenText) != 0;
}

// Stores a character's bytes where they fit; the grid never grows, so
// characters past its last row or column are simply not kept.
void StoreInGrid(TextState& text, std::string_view character) {
  if (text.row < 0 || text.row >= kGridRows) return;
  auto& row = text.char_grid[static_cast<std::size_t>(text.row)];
  // Both cells are written even for a one-byte character, whose second cell becomes 0 and so reads
  // as a gap until the next character fills it. In the last column only the first byte is kept.
  for (int i = 0; i < 2; ++i) {
    const int column = text.column + i;
    if (column < 0 || column >= kGridBytes) continue;
    const std::size_t index = static_cast<std::size_t>(i);
    row[static_cast<std::size_t>(column)] =
        index < character.size() ? static_cast<std::uint8_t>(character[index]) : 0;
  }
}

// Copies a cell's rectangle from the display buffer to the drawing surface.
void CopyCellToSurface(TForm1& form, int x, int y) {
  render::Picture& display = form.screen.display_buffer;
  render::Picture& pb = form.screen.pb;
  const int left = std::max(x, 0);
  const int right = std::min({x + kCellWidth, display.width, pb.width});
  const int bottom = std::min({y + kCellHeight, display.height, pb.height});
  // A cell wholly off to one side would give a zero or negative width, and a negative one would
  // turn into a huge byte count in the copy below.
  if (right <= left) return;
  for (int row = std::max(y, 0); row < bottom; ++row) {
    std::memcpy(pb.Row(row) + left * 3, display.Row(row) + left * 3,
                static_cast<std::size_t>(right - left) * 3);
  }
}

}  // namespace

const PageGeometry& CurrentGeometry(const TForm1& form) {
  return FullScreenText(form) ? kFullScreenGeometry : kBottomWindowGeometry;
}

// Empties only what belongs to the page on screen; the log, the filed pages and the page's voice
// list are left as they are.
void ClearTextPage(TForm1& form) {
  TextState& text = form.text;
  for (auto& row : text.char_grid) row.fill(0);
  for (auto& row : text.colour_grid) row.fill(0);
  text.column = 0;
  text.row = 0;
  text.large_text = false;
  text.colour_value = 0;
  text.chars_on_page = 0;
  text.page_cleared = true;
  text.transcript.EndPage();
}

// Works out where a character goes without touching the text state. The order of the steps
// matters: the row-0 rule and the wrap can both leave the cursor at column 0 of a later row, which
// is what the indent then looks for. Narration at column 0, row 0 of the bottom window thus moves
// to row 1 and, unless it opens a bracket, to column kIndentColumns.
CharacterPlacement PlaceCharacter(const PageGeometry& geometry, TextCursor cursor,
                                  std::string_view character, bool speaker_line) {
  CharacterPlacement place{cursor, false};
  TextCursor& at = place.at;
  // Row 0 belongs to the speaker's name.
  if (geometry.bottom_window && at.column == 0 && at.row == 0 && !speaker_line) at.row = 1;
  // A character that may end a line is let past the wrap column, up to the second limit, so that
  // it does not start the next row.
  if (at.column >= geometry.wrap_column &&
      !(IsLineEndCharacter(character) && at.column < geometry.line_end_wrap_column)) {
    at.column = 0;
    ++at.row;
    place.wrapped = true;
  }
  // Narration and continuation rows are indented by one character; a row a
  // bracket opens starts flush.
  if (geometry.bottom_window && !IsOpeningBracket(character) && at.column == 0 && at.row != 0) {
    at.column = kIndentColumns;
  }
  return place;
}

int CharacterAdvance(const PageGeometry& geometry, bool large_text, int bytes) {
  // Large text in the bottom window takes three columns a character, whether it has one byte or
  // two.
  return large_text && geometry.bottom_window ? 3 : bytes;
}

void OutputTextChar(TForm1& form, std::string_view character, int advance) {
  TextState& text = form.text;
  const PageGeometry& geometry = CurrentGeometry(form);
  // Comes before the cursor is read below, so a position set while the page is started is the one
  // used.
  if (geometry.bottom_window && !form.flags.text_window_shown) NewTextPage(form);
  const CharacterPlacement place =
      PlaceCharacter(geometry, {text.column, text.row}, character, text.speaker_line);
  text.column = place.at.column;
  text.row = place.at.row;
  // Ends the log's line too, so the log breaks where the page does.
  if (place.wrapped) CloseBacklogLine(form);
  StoreInGrid(text, character);
  // Below the last grid row nothing is stored or drawn, yet the character is still counted and the
  // cursor still moves.
  if (text.row < kGridRows) {
    // The drawing call is given only a position, so the glyph has to be prepared first.
    PrepareGlyphAt(form, character);
    DrawGlyphToScreen(form, geometry.left + text.column * geometry.byte_step,
                      geometry.top + text.row * geometry.row_pitch);
  }
  text.page_cleared = false;
  ++text.chars_on_page;
  text.column += CharacterAdvance(geometry, text.large_text, advance);
}

// Draws a grid cell by cell with the colours of `colours`, or all in `fixed_colour` when that is
// null. It reads only the grids and geometry passed in, so a grid other than the current page's
// can be drawn too.
void DrawCharacterGrid(TForm1& form, const TextGrid& chars, const TextGrid* colours,
                       int fixed_colour, const PageGeometry& geometry) {
  const int screen_height = form.screen.display_buffer.height;
  int colour_in_use = 0;
  for (int row = 0; row < kGridRows; ++row) {
    const int y = geometry.top + row * geometry.row_pitch;
    if (y >= screen_height) break;
    const auto& bytes = chars[static_cast<std::size_t>(row)];
    for (int column = 0; column < kGridBytes;) {
      const std::uint8_t lead = bytes[static_cast<std::size_t>(column)];
      // Zero bytes are gaps such as the indent or the spare column of large text: two-byte
      // characters typed at columns 0, 3 and 6 leave zeros at 2 and 5.
      if (lead == 0) {
        ++column;
        continue;
      }
      // A lead byte in the last column has no second byte in the row, so it is passed on alone
      // instead of reading past the end.
      const int length = IsLeadByte(lead) && column + 1 < kGridBytes ? 2 : 1;
      const char character[2] = {static_cast<char>(lead),
                                 length == 2 ? static_cast<char>(bytes[column + 1u]) : '\0'};
      const int colour =
          colours != nullptr
              ? (*colours)[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]
              : fixed_colour;
      // The colour is selected only when it changes, so a run in one colour selects it once.
      if (colour != colour_in_use) {
        SelectTextColour(form, colour);
        colour_in_use = colour;
      }
      // The same sum as in OutputTextChar, so a redrawn character lands where it was typed.
      // Columns count bytes, which is why a two-byte character takes two steps.
      const int x = geometry.left + column * geometry.byte_step;
      PrepareGlyphAt(form, std::string_view(character, static_cast<std::size_t>(length)));
      DrawGlyphCell(form, form.screen.display_buffer, x, y);
      // The glyph was blended in the display buffer; copying just its cell brings the drawing
      // surface up to date without touching the rest.
      CopyCellToSurface(form, x, y);
      column += length;
    }
  }
}

void RedrawTextGrid(TForm1& form) {
  TextState& text = form.text;
  if (text.page_cleared) return;
  DrawCharacterGrid(form, text.char_grid, &text.colour_grid, 0, CurrentGeometry(form));
}

}  // namespace vrd::text
