#include "engine/ui/ui.h"

#include "engine/shell/tform1.h"

namespace vrd::ui {

void EndSkip(TForm1& form) {
  auto& s = form.values.table;
  s.S(60) = 0;
  s.S(61) = 0;
  if (form.flags.text_window_shown && form.flags.run_mode == shell::kModeScript) {
    if (form.flags.skip_state > 2) text::CatchUpScreen(form);
    RedrawQuickButtons(form);
  }
  form.flags.skip_state = 0;
}

void StopSkipAndAuto(TForm1& form, bool forced) {
  if (!forced && form.config.break_on_select == 0) return;
  EndSkip(form);
  auto& s = form.values.table;
  if (s.S(26) != 0) {
    s.S(26) = 0;
    if (form.flags.text_window_shown && form.flags.run_mode == shell::kModeScript) {
      RedrawQuickButtons(form);
    }
  }
}

// Filled in with input routing, the quick buttons and the glyph renderer.
void RefreshButtonPanel(TForm1& form) {}
void RedrawQuickButtons(TForm1& form) {}
void DrawQuickButtons(TForm1& form) {}
void DrawCaptionList(TForm1& form) {}
void DrawChoiceHover(TForm1& form, int previous_hovered) {}
void FlashChosenRow(TForm1& form, int times) {}
void RestoreAfterChoice(TForm1& form) {}

}  // namespace vrd::ui
