#include "platform/sdl/window_size_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

namespace vrd::platform {
namespace {

constexpr int kMinSide = 64;
constexpr int kMaxSide = 16384;

std::optional<int> ParseField(std::string_view line, std::string_view name) {
  if (line.size() <= name.size() + 1 || line.substr(0, name.size()) != name ||
      line[name.size()] != '=') {
    return std::nullopt;
  }
  const std::string_view digits = line.substr(name.size() + 1);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (value < kMinSide || value > kMaxSide) return std::nullopt;
  return value;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::optional<WindowSize> LoadWindowSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string width_line;
  std::string height_line;
  if (!std::getline(in, width_line) || !std::getline(in, height_line)) return std::nullopt;
  const std::optional<int> width = ParseField(width_line, "width");
  const std::optional<int> height = ParseField(height_line, "height");
  if (!width || !height) return std::nullopt;
  return WindowSize{*width, *height};
}

bool SaveWindowSize(const std::filesystem::path& file, WindowSize size) {
  std::error_code error;
  const std::filesystem::path directory = file.parent_path();
  if (!directory.empty()) std::filesystem::create_directories(directory, error);
  if (error) return false;

  std::filesystem::path temporary = file;
  temporary += ".tmp." + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::ostringstream text;
  text << "width=" << size.width << "\nheight=" << size.height << "\n";
  const bool written = WriteAll(fd, text.str()) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temporary.c_str(), file.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself is only durable once the directory entry is on disk.
  const std::filesystem::path sync_directory = directory.empty() ? "." : directory;
  const int directory_fd = ::open(sync_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory_fd >= 0) {
    ::fsync(directory_fd);
    ::close(directory_fd);
  }
  return true;
}

}  // namespace vrd::platform
