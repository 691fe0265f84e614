// Runs the engine in a real window.
#pragma once

#include <filesystem>
#include <functional>

namespace vrd::platform {
class Platform;
}

namespace vrd::shell {

// Plays in the window of `platform` until it closes; returns the process exit
// code. `on_first_frame` runs once the first frame is on the window; saves go
// to `save_dir` when it is given.
int RunWindowedProgram(platform::Platform& platform, const std::filesystem::path& program_folder,
                       const std::filesystem::path& settings_file,
                       const std::function<void()>& on_first_frame,
                       const std::filesystem::path& save_dir = {});

}  // namespace vrd::shell
