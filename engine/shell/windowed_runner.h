// Runs the engine in a real window.
#pragma once

#include <filesystem>

#include "engine/shell/launch_options.h"

namespace vrd::shell {

// Returns the process exit code; 1 when no window can be opened.
int RunWindowedProgram(const LaunchOptions& options, const std::filesystem::path& program_folder,
                       const std::filesystem::path& settings_file);

}  // namespace vrd::shell
