// Where the running program lives.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace vrd::platform {

// The folder of the running executable; the current folder when unknown.
std::filesystem::path ExecutableFolder();

// Where per-user data of the program lives: $XDG_DATA_HOME/vrd, with
// ~/.local/share when the variable is unset or not an absolute path.
std::filesystem::path UserDataFolder();

// The user's pictures folder, as `xdg-user-dir PICTURES` gives it: the
// XDG_PICTURES_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when
// the variable is unset), else ~/Pictures. Read from the file rather than by
// running the program, so nothing from outside reaches a command line.
std::filesystem::path UserPicturesFolder();

// The pictures folder a user-dirs.dirs text names, with "$HOME" standing for
// `home`; nothing when the text names none (or names the home folder itself,
// which is how a folder is switched off there).
std::optional<std::filesystem::path> PicturesFolderFromUserDirs(std::string_view text,
                                                                const std::filesystem::path& home);

}  // namespace vrd::platform
