// Message skip and auto play: how they start and stop on behalf of the menu,
// the keys, the quick buttons and the script.
#include "engine/shell/tform1.h"
#include "engine/text/message_window.h"
#include "engine/ui/ui.h"

namespace vrd::ui {
namespace {

bool BottomWindowInPlay(const TForm1& form) {
  return form.flags.text_window_shown != 0 && form.flags.run_mode == shell::kModeScript;
}

}  // namespace

void EndSkip(TForm1& form) {
  auto& s = form.values.table;
  s.S(sys::kSkipButton) = sys::kButtonNormal;
  s.S(sys::kAutoButton) = sys::kButtonNormal;
  if (BottomWindowInPlay(form)) {
    // Fast skip only noted the pictures it passed: load and show them now.
    if (form.flags.skip_state >= shell::kSkipFast) text::CatchUpScreen(form);
    RedrawQuickButtons(form);
  }
  form.flags.skip_state = shell::kSkipOff;
}

void StopSkipAndAuto(TForm1& form, bool forced) {
  if (!forced && form.config.break_on_select == 0) return;
  EndSkip(form);
  auto& s = form.values.table;
  if (s.S(sys::kAutoSpeed) != 0) {
    s.S(sys::kAutoSpeed) = 0;
    if (BottomWindowInPlay(form)) RedrawQuickButtons(form);
  }
}

void StartSkip(TForm1& form, std::int32_t state, SkipStart how) {
  auto& s = form.values.table;
  if (how == SkipStart::kStopVoiceAndAuto) {
    s.S(sys::kAutoSpeed) = 0;
    form.flags.skip_state = shell::kSkipOff;
  }
  if (how != SkipStart::kKeepVoiceAndAuto) sound::StopVoice(form);
  s.S(sys::kSkipButton) = sys::kButtonLit;
  RedrawQuickButtons(form);
  form.flags.skip_state = state;
}

void ToggleAutoPlay(TForm1& form, std::int32_t lit_state) {
  auto& s = form.values.table;
  std::int32_t& speed = s.S(sys::kAutoSpeed);
  std::int32_t& remembered = s.S(sys::kRememberedAutoSpeed);
  if (speed != 0) {
    s.S(sys::kAutoButton) = sys::kButtonNormal;
    remembered = speed;
    speed = 0;
  } else {
    s.S(sys::kAutoButton) = lit_state;
    // A speed never chosen (or one the bar cannot show) starts in the middle.
    constexpr std::int32_t kFirstAutoSpeed = 3;
    if (remembered < sys::kFastestAutoSpeed || remembered > sys::kSlowestAutoSpeed) {
      remembered = kFirstAutoSpeed;
    }
    speed = remembered;
  }
  s.S(sys::kSkipButton) = sys::kButtonNormal;
  RedrawQuickButtons(form);
}

}  // namespace vrd::ui
