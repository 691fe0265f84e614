// Start-menu shortcuts as freedesktop `.desktop` files in the user's
// applications folder (the "Programs" folder of the Shell Folders value).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/settings_store.h"

namespace vrd::installer {

// "Programs" of the Shell Folders key when set, else $XDG_DATA_HOME/applications
// (~/.local/share/applications).
std::filesystem::path ProgramsFolder(const platform::SettingsStore& store);

// Programs/QOR/MIRUNE, where the shortcuts live.
std::filesystem::path ShortcutFolder(const std::filesystem::path& programs);

// One argument of an Exec line, quoted as the Desktop Entry rules ask when it
// holds a blank or a reserved character.
std::string QuoteExecArgument(std::string_view argument);

// The entry for `target` (a file of the install folder): programs run in their
// own folder, other files open with the desktop's default viewer.
std::string DesktopEntry(std::string_view name, const std::filesystem::path& target);

// Writes the three shortcuts; false when one could not be written.
bool CreateShortcuts(const std::filesystem::path& programs,
                     const std::filesystem::path& install_folder);
// Deletes the three shortcuts, then Programs/QOR/MIRUNE and Programs/QOR when empty.
void DeleteShortcuts(const std::filesystem::path& programs);

}  // namespace vrd::installer
