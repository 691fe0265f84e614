/*
 * Keeps a window size as two lines of text. Loading is all or nothing, since one bad field
 * discards both, and the range is checked only on reading.
 */
#include "platform/sdl/window_size_file.h"

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/file_io.h"
#include "platform/text_lines.h"

namespace vrd::platform {
namespace {

constexpr int kMinSide = 64;
constexpr int kMaxSide = 16384;

std::optional<int> ParseField(std::string_view line, std::string_view name) {
  // The length test comes first and keeps the index of '=' in bounds. It also asks for at least
  // one character after it, so "width=" is refused.
  if (line.size() <= name.size() + 1 || line.substr(0, name.size()) != name ||
      line[name.size()] != '=') {
    return std::nullopt;
  }
  const std::string_view digits = line.substr(name.size() + 1);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars stops at the first character that is no digit, so "640px" would pass as 640 without
  // the check on `end`.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (value < kMinSide || value > kMaxSide) return std::nullopt;
  return value;
}

}  // namespace

std::optional<WindowSize> LoadWindowSize(const std::filesystem::path& file) {
  const std::optional<std::string> text = ReadTextFile(file);
  if (!text) return std::nullopt;
  const std::vector<std::string_view> lines = SplitLines(*text);
  // The order is fixed, width before height, and lines after the second are not looked at.
  if (lines.size() < 2) return std::nullopt;
  const std::optional<int> width = ParseField(lines[0], "width");
  const std::optional<int> height = ParseField(lines[1], "height");
  if (!width || !height) return std::nullopt;
  return WindowSize{*width, *height};
}

bool SaveWindowSize(const std::filesystem::path& file, WindowSize size) {
  const std::filesystem::path folder = file.parent_path();
  // A bare file name has an empty parent path and needs no folder.
  if (!folder.empty() && !CreateFolders(folder)) return false;
  const std::string text =
      "width=" + std::to_string(size.width) + "\nheight=" + std::to_string(size.height) + "\n";
  return ReplaceFile(file, text).ok();
}

}  // namespace vrd::platform
