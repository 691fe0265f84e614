#include "engine/persist/save_folder.h"

#include <string>

#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/problem_log.h"

namespace vrd::persist {

std::filesystem::path ChooseSaveFolder(const std::filesystem::path& program_folder,
                                       const std::filesystem::path& chosen) {
  if (!chosen.empty()) {
    if (!platform::CreateFolders(chosen)) {
      platform::ReportProblemOnce("save-folder",
                                  "cannot create the save folder " + chosen.string());
    }
    return chosen;
  }
  std::filesystem::path beside = program_folder / "save";
  if (platform::CreateFolders(beside) && platform::FolderIsWritable(beside)) return beside;
  // A game installed for every user or on a read-only medium keeps each
  // player's saves in their own data folder, under the game folder's name.
  std::filesystem::path game_name = program_folder.filename();
  if (game_name.empty()) game_name = program_folder.parent_path().filename();
  std::filesystem::path own = platform::UserDataFolder() / game_name / "save";
  platform::CreateFolders(own);
  platform::ReportProblemOnce(
      "save-folder", "cannot write saves in " + beside.string() + "; saves go to " + own.string());
  return own;
}

}  // namespace vrd::persist
