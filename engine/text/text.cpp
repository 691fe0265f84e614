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

void AdvanceBlankRow(TForm1& form) {
  ++form.text.row;
}

void ClearPendingInsertText(TForm1& form) {
  form.text.pending_insert.clear();
  form.text.pending_insert_pos = 0;
}

void AddToPageVoiceList(TForm1& form, std::string_view name) {
  form.text.page_voice_list.append(name);
  form.text.page_voice_list.push_back(' ');
}

void CreateTextFont(TForm1& form) {
  InitGlyphRenderer(form);
}

// Every drawing of text outside the glyph cells names its own height (ruby,
// choices, captions, the backlog), and glyphs always take the settings' size,
// so there is no canvas font whose size would follow the layout here.
void ApplyTextFont(TForm1& /*form*/) {}

int CaptionWidth(TForm1& form, std::string_view caption, int height) {
  return MeasureText(form, caption, height);
}

}  // namespace vrd::text
