// The disc's launcher ("SETUP.EXE" on the disc). It never opens a window.
#include <cstdio>

#include "installer/common/program_options.h"
#include "installer/trapper/launcher.h"

namespace vrd::installer {
namespace {

constexpr const char kUsage[] =
    "usage: trapper [--headless] [--answers FILE] [--mounts FILE] [-DelReq | -RunReq FOLDER "
    "PROGRAM]\n"
    "Started in the disc folder without arguments, copies the installer (SUVRD.DAT) into the\n"
    "temporary folder ($TMPDIR, else /tmp) as SUVRDTMP.EXE, records the disc folder in the\n"
    "settings and starts the copy. -DelReq deletes the copy and the launcher's settings;\n"
    "-RunReq does the same, then starts PROGRAM in FOLDER.\n"
    "\n"
    "Options:\n";

int Main(int argc, char** argv) {
  std::string error;
  const auto options = ParseProgramOptions(argc, argv, error);
  const auto command = options ? ParseLauncherCommand(options->arguments) : std::nullopt;
  if (!options || !command) {
    std::fprintf(stderr, "trapper: %s\n%s%s", options ? "unexpected arguments" : error.c_str(),
                 kUsage, kHeadlessHelp);
    return 2;
  }
  if (options->help) {
    std::printf("%s%s", kUsage, kHeadlessHelp);
    return 0;
  }
  if (options->version) {
    std::printf("trapper " VRD_VERSION "\n");
    return 0;
  }
  platform::SettingsStore settings(platform::SettingsStore::DefaultPath());
  LauncherEnvironment environment;
  std::error_code ec;
  environment.current_folder = std::filesystem::current_path(ec);
  environment.temporary_folder = SystemTemporaryFolder();
  environment.wait_for_children = options->headless;
  return RunLauncher(*command, environment, settings);
}

}  // namespace
}  // namespace vrd::installer

int main(int argc, char** argv) {
  return vrd::installer::Main(argc, argv);
}
