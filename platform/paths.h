// Where the running program lives.
#pragma once

#include <filesystem>

namespace vrd::platform {

// The folder of the running executable; the current folder when unknown.
std::filesystem::path ExecutableFolder();

}  // namespace vrd::platform
