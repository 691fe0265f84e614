// Text typing, the message window and the backlog: the routines the spine
// calls. The glyph renderer and the message window fill these in.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/render/picture.h"
#include "engine/text/glyphs.h"

namespace vrd {
class TForm1;
}

namespace vrd::text {

struct TextState {
  std::int32_t per_char_delay = 1;
  bool show_rest_at_once = false;
  std::int32_t column = 0;
  std::int32_t row = 0;
  // Whether the passage of the last "mark " was read before.
  bool current_text_read = false;
  render::Picture window_picture;  // the message window, pasted at y 400
  // Large text (inline tag [2]): wider spacing and a larger canvas font.
  bool large_text = false;
  GlyphState glyphs;
};

// The per-script part of the text state, cleared when a script is entered.
void ResetTextPosition(TForm1& form);

// Outputs characters of the current line from its column.
void TextStep(TForm1& form);
// A blank line moves the text row down by one.
void AdvanceBlankRow(TForm1& form);
void StartNewTextPage(TForm1& form);
void PrepareClickWait(TForm1& form);
void AnimateClickWait(TForm1& form);
void StartAutoWait(TForm1& form);
void ClearPendingInsertText(TForm1& form);
// The glyph renderer of start-up: face, working pictures, cache, colour.
void CreateTextFont(TForm1& form);
// The size of text drawn outside the glyph cells: 28 points in full-screen
// text mode, 30 with large text, else the settings' size.
void ApplyTextFont(TForm1& form);

void CloseBacklogLine(TForm1& form);
void FilePageInHistory(TForm1& form);
void ClearBacklog(TForm1& form);

// The message window picture (800x200) and the text layer.
void ClearTextPage(TForm1& form);
void RedrawTextGrid(TForm1& form);
void ComposeMessageWindow(TForm1& form);
// The next update rebuilds the window picture from the new background.
void InvalidateWindowCache(TForm1& form);

// Repairs the screen after a run with drawing suppressed.
void CatchUpScreen(TForm1& form);
// Width in pixels of a caption drawn at the given height.
int CaptionWidth(TForm1& form, std::string_view caption, int height);
// Script commands of the message window.
void CommandMode(TForm1& form, std::string_view arguments);
void CommandWinOpen(TForm1& form);
void CommandWinClose(TForm1& form);
void CommandSubtitle(TForm1& form);
void CommandSetName(TForm1& form);

}  // namespace vrd::text
