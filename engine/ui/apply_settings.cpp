// Taking the settings dialog's changes into the running engine.
#include "engine/render/layers.h"
#include "engine/render/pacing.h"
#include "engine/render/screen_update.h"
#include "engine/shell/tform1.h"
#include "engine/text/glyphs.h"
#include "engine/text/message_window.h"
#include "engine/ui/ui.h"

namespace vrd::ui {
namespace {

// The display needs a moment between leaving one screen mode and entering
// another; input waits meanwhile.
void PauseForScreenMode(TForm1& form) {
  constexpr std::uint32_t kScreenModePauseMs = 100;
  render::WaitFor(form, kScreenModePauseMs);
}

void SwitchScreenMode(TForm1& form, int wanted) {
  const std::uint8_t was_busy = form.flags.modal_busy;
  form.flags.modal_busy = 1;
  if (form.flags.full_screen_active != shell::kScreenWindowed) {
    form.RestoreWindowMode();
    PauseForScreenMode(form);
  }
  form.flags.screen_mode = wanted;
  if (wanted != shell::kScreenWindowed) {
    form.ApplyScreenMode();
    PauseForScreenMode(form);
  }
  form.flags.modal_busy = was_busy;
  shell::WriteSetting(form.settings, "SMode", wanted);
}

}  // namespace

void ApplySettings(TForm1& form) {
  if (form.ui.settings_changed) {
    form.ui.settings_changed = false;
    // The template's style picture is covered wholly by the colour fill, so
    // the fill alone makes it.
    text::BuildWindowTemplate(form);
    text::InvalidateWindowCache(form);
    text::ComposeMessageWindow(form);
    text::RebuildGlyphCache(form);
    if (form.flags.run_mode == shell::kModeScript) {
      render::RestorePictures(form);
      render::UpdateScreen(form, 0);
    }
    // The marker is blended over the screen below it: made before the screen
    // took the new window, it would carry a box of the old colour.
    text::PrepareClickWait(form);
  }
  const platform::SettingsStore& store = form.settings;
  form.config.delay = store.ReadInteger(platform::kGameKey, "Delay", form.config.delay);
  form.config.gmode = store.ReadInteger(platform::kGameKey, "GMode", form.config.gmode);
  form.config.smode = store.ReadInteger(platform::kGameKey, "SMode", form.config.smode);
  if (form.config.smode != form.flags.screen_mode) SwitchScreenMode(form, form.config.smode);
}

}  // namespace vrd::ui
