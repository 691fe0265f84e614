#include "engine/shell/windowed_runner.h"

#include <chrono>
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
  // Wall-clock time on purpose: this reports what the player waits for.
  const auto started = std::chrono::steady_clock::now();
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
  // The first pass's tick starts play, which puts the first frame on the window.
  RunOnePass(form);
  if (options.report_startup) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    std::fprintf(stderr, "vrd: first frame after %lld ms\n",
                 static_cast<long long>(elapsed.count()));
  }
  RunMessageLoop(form);
  return 0;
#else
  std::fprintf(stderr, "vrd: built without a window; run with --headless\n");
  return 1;
#endif
}

}  // namespace vrd::shell
