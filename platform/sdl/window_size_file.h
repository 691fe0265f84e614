// The small state file that remembers the window's size between runs. It holds
// two lines, "width=W" and "height=H"; anything else makes it unreadable and
// the caller falls back to its default size.
#pragma once

#include <filesystem>
#include <optional>

namespace vrd::platform {

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// nullopt when the file is missing, malformed, or holds a size no window could
// sensibly have (below 64 or above 16384 pixels on either side).
std::optional<WindowSize> LoadWindowSize(const std::filesystem::path& file);

// Replaces the file atomically (see ReplaceFile), creating the directory if
// needed, so a crash leaves the old size or the new one, never a torn file.
// False on any failure.
bool SaveWindowSize(const std::filesystem::path& file, WindowSize size);

}  // namespace vrd::platform
