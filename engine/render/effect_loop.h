// The marks a timed loop that owns the engine sets while it runs (animation,
// scroll): undone when the scope ends, on every path out.
#pragma once

#include "engine/shell/tform1.h"

namespace vrd::render {

// The button bar's busy mark: every panel button disabled meanwhile.
class PanelBusyMark {
 public:
  explicit PanelBusyMark(TForm1& form) : form_(form) {
    form_.input.panel_locked = true;
    ui::RefreshButtonPanel(form_);
  }
  ~PanelBusyMark() {
    form_.input.panel_locked = false;
    ui::RefreshButtonPanel(form_);
  }
  PanelBusyMark(const PanelBusyMark&) = delete;
  PanelBusyMark& operator=(const PanelBusyMark&) = delete;

 private:
  TForm1& form_;
};

// `ModalBusy` keeps the tick from stepping the script; `EffectBusy` turns a
// click into `AbortRequest`, which starts cleared.
class EffectBusyScope {
 public:
  explicit EffectBusyScope(TForm1& form) : form_(form) {
    form_.flags.modal_busy = 1;
    form_.flags.effect_busy = 1;
    form_.flags.abort_request = shell::kAbortNone;
  }
  ~EffectBusyScope() { End(); }
  // Ends the marks before the scope does.
  void End() {
    form_.flags.effect_busy = 0;
    form_.flags.modal_busy = 0;
  }
  EffectBusyScope(const EffectBusyScope&) = delete;
  EffectBusyScope& operator=(const EffectBusyScope&) = delete;

 private:
  TForm1& form_;
};

}  // namespace vrd::render
