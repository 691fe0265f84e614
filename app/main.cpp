// Program entry of the game.
#include <cstdio>
#include <exception>
#include <string>

#include "engine/shell/headless_runner.h"
#include "engine/shell/launch_options.h"
#include "engine/shell/windowed_runner.h"
#include "platform/instance_lock.h"
#include "platform/paths.h"
#include "platform/settings_store.h"

int main(int argc, char** argv) {
  using namespace vrd;
  std::string error;
  const auto options = shell::ParseLaunchOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "vrd: %s\n%s", error.c_str(), shell::kUsage);
    return 2;
  }
  // Only one copy plays at a time; a second one leaves at once and shows nothing.
  auto instance = platform::InstanceLock::Acquire("VRD_ENGINE");
  if (!instance) return 1;

  std::error_code ec;
  const std::filesystem::path program_folder =
      options->game_dir.empty() ? platform::ExecutableFolder()
                                : std::filesystem::absolute(options->game_dir, ec);
  const std::filesystem::path settings_file =
      options->config_file.empty() ? platform::SettingsStore::DefaultPath() : options->config_file;
  try {
    if (options->headless) {
      return shell::RunHeadlessProgram(*options, program_folder, settings_file);
    }
    return shell::RunWindowedProgram(*options, program_folder, settings_file);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "vrd: %s\n", failure.what());
    return 0;
  }
}
