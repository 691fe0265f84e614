// Text typing, the message window and the backlog: the routines the spine
// calls. The glyph renderer and the message window fill these in.
#pragma once

#include <cstdint>

namespace vrd {
class TForm1;
}

namespace vrd::text {

struct TextState {
  std::int32_t per_char_delay = 1;
  bool show_rest_at_once = false;
  std::int32_t column = 0;
  std::int32_t row = 0;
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
void CreateTextFont(TForm1& form);
void ApplyTextFont(TForm1& form);

void CloseBacklogLine(TForm1& form);
void FilePageInHistory(TForm1& form);
void ClearBacklog(TForm1& form);

}  // namespace vrd::text
