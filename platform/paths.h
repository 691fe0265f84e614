// Where the running program lives.
#pragma once

#include <filesystem>

namespace vrd::platform {

// The folder of the running executable; the current folder when unknown.
std::filesystem::path ExecutableFolder();

// Where per-user data of the program lives: $XDG_DATA_HOME/vrd, with
// ~/.local/share when the variable is unset or not an absolute path.
std::filesystem::path UserDataFolder();

}  // namespace vrd::platform
