// Where the characters of the page go in each layout.
#pragma once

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
};

inline constexpr PageGeometry kBottomWindowGeometry{48, 432, 41, 16, 42, 44};
inline constexpr PageGeometry kFullScreenGeometry{32, 32, 36, 18, 38, 40};

// The geometry in force: full-screen text while S150 is non-zero.
const PageGeometry& CurrentGeometry(const TForm1& form);

}  // namespace vrd::text
