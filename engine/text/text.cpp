#include "engine/text/text.h"

#include "engine/shell/tform1.h"
#include "engine/text/glyphs.h"
#include "engine/text/system_text.h"

namespace vrd::text {

void ResetTextPosition(TForm1& form) {
  form.text.per_char_delay = 1;
  form.text.show_rest_at_once = false;
  form.text.column = 0;
  form.text.row = 0;
}

void TextStep(TForm1& form) {
  // Until typing arrives a story line is taken whole in one step.
  form.script.need_line = 1;
}

void AdvanceBlankRow(TForm1& form) {
  ++form.text.row;
}

void StartNewTextPage(TForm1& form) {
  form.text.column = 0;
  form.text.row = 0;
}

// The routines below are filled in with the glyph renderer, the message
// window and the backlog.
void PrepareClickWait(TForm1& form) {}
void AnimateClickWait(TForm1& form) {}
void StartAutoWait(TForm1& form) {}
void ClearPendingInsertText(TForm1& form) {}
void CloseBacklogLine(TForm1& form) {}
void FilePageInHistory(TForm1& form) {}
void ClearBacklog(TForm1& form) {}
void CatchUpScreen(TForm1& form) {}
void ClearTextPage(TForm1& form) {}
void RedrawTextGrid(TForm1& form) {}
void ComposeMessageWindow(TForm1& form) {}
void InvalidateWindowCache(TForm1& form) {}
void CommandMode(TForm1& form, std::string_view arguments) {}
void CommandWinOpen(TForm1& form) {}
void CommandWinClose(TForm1& form) {}
void CommandSubtitle(TForm1& form) {}
void CommandSetName(TForm1& form) {}

void CreateTextFont(TForm1& form) {
  InitGlyphRenderer(form);
}

void ApplyTextFont(TForm1& form) {
  int points = form.config.font_size;
  if (form.values.table.S(150) != 0) {
    points = 28;
  } else if (form.text.large_text) {
    points = 30;
  }
  form.text.glyphs.canvas_pixel_height = PointsToPixels(points);
}

int CaptionWidth(TForm1& form, std::string_view caption, int height) {
  return MeasureText(form, caption, height);
}

}  // namespace vrd::text
