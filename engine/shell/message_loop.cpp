/*
 * Drives the form by alternating message dispatch with idle ticks, and tells from its flags and
 * script state whether play can still move on by itself.
 */
#include "engine/shell/message_loop.h"

#include "engine/shell/tform1.h"

namespace vrd::shell {

void RunOnePass(TForm1& form) {
  form.platform.ProcessMessages();
  if (!form.Closed()) form.AppIdle();
}

void RunMessageLoop(TForm1& form) {
  while (!form.Closed()) RunOnePass(form);
}

bool PlayStandsStill(const TForm1& form) {
  const auto& flags = form.flags;
  const auto& script = form.script;
  if (flags.start_pending || flags.modal_busy || flags.effect_busy) return false;
  if (flags.run_mode != kModeScript) return false;
  if (flags.wait_kind != kWaitNone || flags.choice_wait != kChoiceNone || flags.sleep_ticks != 0 ||
      flags.text_delay_ticks != 0 || flags.voice_wait != 0) {
    return false;
  }
  if (!script.running) return true;
  // Being at the end isn't enough: with call_depth above 0 there is still a caller to go back to.
  return script.need_line && script.script_pos >= script.script_size && script.call_depth == 0;
}

}  // namespace vrd::shell
