#include "platform/paths.h"

namespace vrd::platform {

std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || executable.empty()) return std::filesystem::current_path(ec);
  return executable.parent_path();
}

}  // namespace vrd::platform
