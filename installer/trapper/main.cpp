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

// StartProgram deals with the options shared by the installer's programs and leaves the launcher's
// own words in `arguments`. When it returns nothing, the run is over and exit_code holds the
// result.
int Main(int argc, char** argv) {
  int exit_code = 0;
  const auto options = StartProgram(argc, argv, {"trapper", kUsage, "", true}, exit_code);
  if (!options) return exit_code;
  const auto command = ParseLauncherCommand(options->arguments);
  if (!command) {
    std::fprintf(stderr, "trapper: unexpected arguments (see --help)\n");
    // Distinct from 1, which RunLauncher returns when the installer cannot be started.
    return 2;
  }
  platform::SettingsStore settings(platform::SettingsStore::DefaultPath());
  LauncherEnvironment environment;
  std::error_code ec;
  // With the error code a failure gives an empty path instead of an exception; the installer
  // treats an empty CDPath as none.
  environment.current_folder = std::filesystem::current_path(ec);
  environment.temporary_folder = SystemTemporaryFolder();
  // A headless run thus lasts as long as the programs it starts.
  environment.wait_for_children = options->headless;
  return RunLauncher(*command, environment, settings);
}

}  // namespace
}  // namespace vrd::installer

int main(int argc, char** argv) {
  return vrd::installer::Main(argc, argv);
}
