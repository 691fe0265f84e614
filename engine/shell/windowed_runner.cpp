#include "engine/shell/windowed_runner.h"

#include "engine/persist/auto_save.h"
#include "engine/shell/message_loop.h"
#include "engine/shell/tform1.h"

namespace vrd::shell {

int RunWindowedProgram(platform::Platform& platform, const std::filesystem::path& program_folder,
                       const std::filesystem::path& settings_file,
                       const std::function<void()>& on_first_frame,
                       const std::filesystem::path& save_dir) {
  platform::SettingsStore settings(settings_file);
  TForm1 form(platform, settings, program_folder);
  form.persist.save_dir_override = save_dir;
  form.FormCreate();
  const bool ended_uncleanly = !form.GameDataUnusable() && persist::MarkRunStarted(form);
  // The first pass's tick starts play, which puts the first frame on the window.
  RunOnePass(form);
  if (on_first_frame) on_first_frame();
  // After a crash or a kill the player may go on from the newest automatic
  // save, as a load chosen at the title would.
  if (ended_uncleanly && !form.Closed()) persist::OfferToContinue(form);
  RunMessageLoop(form);
  if (!form.GameDataUnusable()) persist::MarkRunEnded(form);
  return form.GameDataUnusable() ? 1 : 0;
}

}  // namespace vrd::shell
