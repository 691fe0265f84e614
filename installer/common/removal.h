// Removing an installation: what the installer's "アンインストール" and the
// removal program's simple removal both do.
#pragma once

#include <filesystem>

#include "platform/settings_store.h"

namespace vrd::installer {

// Deletes the files of the removal list and the save files from `folder`
// (except `keep`, the running program's own file when it lives there), removes
// the save folder, `folder` and its parent when they are empty, deletes the
// game's settings key and the Start-menu entries.
void RemoveInstallation(const std::filesystem::path& folder, platform::SettingsStore& settings,
                        const std::filesystem::path& keep = {});

}  // namespace vrd::installer
