// Runs the engine on the headless platform's virtual clock.
#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/shell/launch_options.h"

namespace vrd {
class TForm1;
}
namespace vrd::platform {
class HeadlessPlatform;
}

namespace vrd::shell {

// Passes messages and ticks until `run_ms` virtual milliseconds have passed,
// the window closed, or play stands still. With `click_every_ms`, a left click
// on the play area arrives every that many milliseconds.
void RunHeadless(TForm1& form, platform::HeadlessPlatform& platform, std::uint32_t run_ms,
                 std::uint32_t click_every_ms);

// The whole headless program: engine, run, dump and screenshot. Returns the
// process exit code.
int RunHeadlessProgram(const LaunchOptions& options, const std::filesystem::path& program_folder,
                       const std::filesystem::path& settings_file);

}  // namespace vrd::shell
