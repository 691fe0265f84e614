#include "engine/shell/windowed_runner.h"

#include "engine/shell/message_loop.h"
#include "engine/shell/tform1.h"

namespace vrd::shell {

int RunWindowedProgram(platform::Platform& platform, const std::filesystem::path& program_folder,
                       const std::filesystem::path& settings_file,
                       const std::function<void()>& on_first_frame) {
  platform::SettingsStore settings(settings_file);
  TForm1 form(platform, settings, program_folder);
  form.FormCreate();
  // The first pass's tick starts play, which puts the first frame on the window.
  RunOnePass(form);
  if (on_first_frame) on_first_frame();
  RunMessageLoop(form);
  return form.GameDataUnusable() ? 1 : 0;
}

}  // namespace vrd::shell
