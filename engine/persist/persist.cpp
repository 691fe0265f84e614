/*
 * Sets up the player-wide data at start-up and opens the dialogs that save and load. The folder
 * has to be chosen first, since the paths of the slot files start from it. MergeGlobalData is the
 * one step that start-up, saving the global data and a cleared game share.
 */
#include "engine/persist/persist.h"

#include "engine/persist/global_data.h"
#include "engine/persist/save_dialog.h"
#include "engine/persist/save_folder.h"
#include "engine/persist/slot_layout.h"
#include "engine/shell/tform1.h"

namespace vrd::persist {

void LoadGlobalData(TForm1& form) {
  form.persist.folder = ChooseSaveFolder(form.program_folder, form.persist.save_dir_override);
  for (int i = 0; i < 10; ++i) form.values.table.G(i) = form.config.global_values[i];
  ReadRecollectionFile(form);
  MergeGlobalData(form);
}

void SaveGlobalData(TForm1& form) {
  MergeGlobalData(form);
}

namespace {

void RunSaveLoadDialog(TForm1& form, DialogMode mode) {
  TForm9 dialog(form, mode);
  form.platform.RunDialog(dialog);
  dialog.Finish();
}

}  // namespace

void OpenLoadDialog(TForm1& form) {
  RunSaveLoadDialog(form, DialogMode::Load);
}

void OpenSaveDialog(TForm1& form) {
  RunSaveLoadDialog(form, DialogMode::Save);
}
// The quick-load button and menu entry ask first; on yes slot 99 loads, not quiet.
void QuickLoad(TForm1& form) {
  LoadSlot(form, kQuickSaveSlot, false);
}

void CommandGameClear(TForm1& form) {
  // The new count goes to the settings, the config and the S table so that all three agree, and
  // flag 999 is set before the merge so that the merge can store it.
  const int count = form.settings.ReadInteger(platform::kGameKey, "Clear", 0) + 1;
  form.settings.WriteInteger(platform::kGameKey, "Clear", count);
  form.config.clear_count = count;
  form.values.table.S(sys::kClearCount) = count;
  form.values.e_flags.Set(999);
  MergeGlobalData(form);
}

}  // namespace vrd::persist
