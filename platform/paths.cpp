#include "platform/paths.h"

#include <cstdlib>

namespace vrd::platform {

std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || executable.empty()) return std::filesystem::current_path(ec);
  return executable.parent_path();
}

std::filesystem::path UserDataFolder() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
    return std::filesystem::path(data) / "vrd";
  }
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share" / "vrd";
}

}  // namespace vrd::platform
