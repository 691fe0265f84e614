// Where the characters of the page go in each layout.
#pragma once

#include <string_view>

#include "engine/text/text_grid.h"

namespace vrd {
class TForm1;
}

namespace vrd::text {

struct PageGeometry {
  int left;                  // x of column 0
  int top;                   // y of row 0
  int row_pitch;             // pixels per row
  int byte_step;             // pixels per byte of column
  int wrap_column;           // a character starting here or later wraps...
  int line_end_wrap_column;  // ...except a line-end character, which wraps from here
  int rows_shown;            // rows 0 to rows_shown - 1 are on the screen
  // The bottom window keeps row 0 for the speaker's name, indents narration
  // and continuation rows, and spaces large text wider.
  bool bottom_window;
};

// The bottom window's indent: narration and continuation rows start here.
inline constexpr int kIndentColumns = 2;

inline constexpr PageGeometry kBottomWindowGeometry{48, 432, 41, 16, 42, 44, 4, true};
inline constexpr PageGeometry kFullScreenGeometry{32, 32, 36, 18, 38, 40, 16, false};

struct TextCursor {
  int column = 0;  // in bytes
  int row = 0;
};

struct CharacterPlacement {
  TextCursor at;         // where the character goes
  bool wrapped = false;  // it starts a new row (which closes the log line)
};

// Where a character typed at `cursor` goes: the bottom window's speaker row
// and indent, and the wrap, which a line-end character may hang past.
CharacterPlacement PlaceCharacter(const PageGeometry& geometry, TextCursor cursor,
                                  std::string_view character, bool speaker_line);

// How far the cursor moves after a character of `bytes` bytes.
int CharacterAdvance(const PageGeometry& geometry, bool large_text, int bytes);

// Draws every character of `chars` at its place in `geometry` onto the
// display buffer and the drawing surface, in the colour index `colours` holds
// for it, or in `fixed_colour` when there are no colours. The colour last
// drawn stays selected.
void DrawCharacterGrid(TForm1& form, const TextGrid& chars, const TextGrid* colours,
                       int fixed_colour, const PageGeometry& geometry);

// The geometry in force: full-screen text while S150 is non-zero.
const PageGeometry& CurrentGeometry(const TForm1& form);

}  // namespace vrd::text
