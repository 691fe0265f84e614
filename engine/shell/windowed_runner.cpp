#include "engine/shell/windowed_runner.h"

#include <cstdio>

#include "engine/shell/message_loop.h"
#include "engine/shell/tform1.h"

#ifdef VRD_HAVE_SDL
#include "platform/sdl/sdl_platform.h"
#endif

namespace vrd::shell {

int RunWindowedProgram(const LaunchOptions& options, const std::filesystem::path& program_folder,
                       const std::filesystem::path& settings_file) {
#ifdef VRD_HAVE_SDL
  platform::SdlPlatformOptions window_options;
  window_options.integer_scaling = options.integer_scaling;
  window_options.window_state_file = settings_file.parent_path() / "window.ini";
  auto platform = platform::CreateSdlPlatform(window_options);
  if (!platform) {
    std::fprintf(stderr, "vrd: cannot open a window (try --headless)\n");
    return 1;
  }
  platform::SettingsStore settings(settings_file);
  TForm1 form(*platform, settings, program_folder);
  form.FormCreate();
  RunMessageLoop(form);
  return 0;
#else
  std::fprintf(stderr, "vrd: built without a window; run with --headless\n");
  return 1;
#endif
}

}  // namespace vrd::shell
