/*
 * Works out folders from the environment and the process's own link, and returns paths without
 * creating them. The pictures lookup reads a settings file, hands its text to a parser that
 * touches no files, and falls back to a fixed name under home when that yields nothing.
 */
#include "platform/paths.h"

#include <cstdlib>
#include <string>

#include "platform/file_io.h"
#include "platform/text_lines.h"

namespace vrd::platform {

namespace {

// An unset or empty HOME gives the current folder, so paths built on it become relative.
std::filesystem::path HomeFolder() {
  const char* home = std::getenv("HOME");
  return home != nullptr && *home != '\0' ? std::filesystem::path(home)
                                          : std::filesystem::path(".");
}

}  // namespace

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
  return HomeFolder() / ".local" / "share" / "vrd";
}

std::optional<std::filesystem::path> PicturesFolderFromUserDirs(std::string_view text,
                                                                const std::filesystem::path& home) {
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
  constexpr std::string_view kHome = "$HOME";
  std::optional<std::filesystem::path> found;
  for (std::string_view line : SplitLines(text)) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (!line.starts_with(kKey)) continue;
    line.remove_prefix(kKey.size());
    // The value is a shell word in double quotes: a backslash keeps the
    // character after it.
    std::string value;
    bool closed = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        value += line[++i];
      } else if (line[i] == '"') {
        closed = true;
        break;
      } else {
        value += line[i];
      }
    }
    // A value without its closing quote is skipped, leaving a folder found earlier in place.
    if (!closed) continue;
    std::filesystem::path folder;
    // The character after the variable must be a slash or nothing: "$HOME/Art" matches, "$HOMEArt"
    // does not and is skipped as a relative path.
    if (value.starts_with(kHome) && (value.size() == kHome.size() || value[kHome.size()] == '/')) {
      const std::string rest = value.substr(kHome.size());
      // The leading slash has to go, since joining an absolute path would replace home instead of
      // extending it.
      folder = rest.empty() ? home : home / std::filesystem::path(rest).relative_path();
    } else if (value.starts_with('/')) {
      folder = value;
    } else {
      continue;
    }
    // The last line that names the folder wins, as when the shell reads the file.
    found = folder;
  }
  // Tested after the loop, so only the winning line counts.
  if (found && found->lexically_normal() == home.lexically_normal()) return std::nullopt;
  return found;
}

std::filesystem::path UserPicturesFolder() {
  const std::filesystem::path home = HomeFolder();
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::filesystem::path config_folder =
      config != nullptr && *config == '/' ? std::filesystem::path(config) : home / ".config";
  if (const auto text = ReadTextFile(config_folder / "user-dirs.dirs")) {
    if (auto folder = PicturesFolderFromUserDirs(*text, home)) return *folder;
  }
  return home / "Pictures";
}

}  // namespace vrd::platform
