// Program entry of the game. The engine plays on whichever machine interface
// it is handed; choosing it (the window or the virtual clock) happens here.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "engine/shell/headless_runner.h"
#include "engine/shell/launch_options.h"
#include "engine/shell/windowed_runner.h"
#include "platform/headless/headless_platform.h"
#include "platform/instance_lock.h"
#include "platform/paths.h"
#include "platform/settings_store.h"

#ifdef VRD_HAVE_SDL
#include "platform/sdl/sdl_platform.h"
#endif

namespace {

int RunInWindow(const vrd::shell::LaunchOptions& options,
                const std::filesystem::path& program_folder,
                const std::filesystem::path& settings_file) {
  using namespace vrd;
#ifdef VRD_HAVE_SDL
  // Wall-clock time on purpose: this reports what the player waits for.
  const auto started = std::chrono::steady_clock::now();
  platform::SdlPlatformOptions window_options;
  window_options.integer_scaling = options.integer_scaling;
  window_options.settings_file = settings_file;
  // Where the size was kept before the settings file held it.
  window_options.window_state_file = settings_file.parent_path() / "window.ini";
  for (const auto& [at_ms, name] : options.virtual_pad) {
    const std::optional<platform::PadButton> button = shell::PadButtonByName(name);
    if (!button) {
      std::fprintf(stderr, "vrd: --virtual-pad: no controller button %s\n", name.c_str());
      return 2;
    }
    window_options.virtual_pad_presses.emplace_back(at_ms, *button);
  }
  std::string why;
  auto platform = platform::CreateSdlPlatform(window_options, &why);
  if (!platform) {
    std::fprintf(stderr, "vrd: %s\n", why.c_str());
    return 1;
  }
  return shell::RunWindowedProgram(
      *platform, program_folder, settings_file,
      [&] {
        if (!options.report_startup) return;
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        std::fprintf(stderr, "vrd: first frame after %lld ms\n",
                     static_cast<long long>(elapsed.count()));
      },
      options.save_dir);
#else
  std::fprintf(stderr, "vrd: built without a window; run with --headless\n");
  return 1;
#endif
}

int Run(int argc, char** argv) {
  using namespace vrd;
  std::string error;
  const auto options = shell::ParseLaunchOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "vrd: %s\n%s", error.c_str(), shell::kUsage);
    return 2;
  }
  if (options->help || options->version) {
    std::fputs(options->help ? shell::kUsage : "vrd " VRD_VERSION "\n", stdout);
    return 0;
  }
  // Only one copy plays in a window at a time; a second one leaves at once,
  // saying why. Headless runs have their own clock and no window, so any
  // number of them (tests, an author's batch of playthroughs) run side by side.
  std::optional<platform::InstanceLock> instance;
  if (!options->headless) {
    std::string why;
    instance = platform::InstanceLock::Acquire("VRD_ENGINE", &why);
    if (!instance) {
      std::fprintf(stderr, "vrd: %s\n", why.c_str());
      return 1;
    }
  }

  std::error_code ec;
  const std::filesystem::path program_folder =
      options->game_dir.empty() ? platform::ExecutableFolder()
                                : std::filesystem::absolute(options->game_dir, ec);
  const std::filesystem::path settings_file =
      options->config_file.empty() ? platform::SettingsStore::DefaultPath() : options->config_file;
  if (options->headless) {
    platform::HeadlessPlatform platform;
    return shell::RunHeadlessProgram(platform, *options, program_folder, settings_file);
  }
  return RunInWindow(*options, program_folder, settings_file);
}

}  // namespace

int main(int argc, char** argv) {
  // The engine reports its failures as results; an exception that gets this
  // far is a fault, and whoever started the program must be able to tell.
  try {
    return Run(argc, argv);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "vrd: stopped by an error: %s\n", failure.what());
  } catch (...) {
    std::fprintf(stderr, "vrd: stopped by an unknown error\n");
  }
  return EXIT_FAILURE;
}
