// Where saved games and the player-wide files live.
#pragma once

#include <filesystem>

namespace vrd::persist {

// The chosen folder (created), else "save" beside the archives when it can be
// written there, else $XDG_DATA_HOME/vrd/<game folder name>/save, which is
// said once on standard error.
std::filesystem::path ChooseSaveFolder(const std::filesystem::path& program_folder,
                                       const std::filesystem::path& chosen);

}  // namespace vrd::persist
