// Follows a script's story text through the text page as the engine lays it
// out, to find text that lands below the last row the player can see.
#pragma once

#include <string_view>

#include "engine/text/text_page.h"

namespace vrd::tool {

class TextOverflow {
 public:
  // The page is empty, in the bottom window.
  TextOverflow() = default;

  // Types one story line (the speaker's ">" included); true when a character
  // of it is the first on this page to go below the last row shown.
  bool TypeLine(std::string_view line);
  // A blank line moves the text down one row.
  void BlankLine();
  // A wait that starts a new page after the click, the new-page mark, a
  // choice, a layout switch: the next text starts an empty page.
  void NewPage();
  // "mode " N: when N differs from the layout in force, the page is cleared
  // and the other layout takes over.
  void SwitchLayout(int requested_full_screen);

  // Where typing stands, so that the alternatives of a group can each start
  // from the state before the group.
  struct State {
    text::TextCursor cursor;
    bool large_text = false;
    bool overflowed = false;  // already reported on this page
  };
  State Save() const { return state_; }
  void Restore(const State& state) { state_ = state; }

 private:
  const text::PageGeometry& Geometry() const;

  State state_;
  int full_screen_ = 0;  // S150 as "mode " leaves it
};

}  // namespace vrd::tool
