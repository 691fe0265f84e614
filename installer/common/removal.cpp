/*
 * Undoes an installation in one pass, files first, then folders, then settings and menu entries.
 * No step reports a result, so the caller does not learn what was left behind.
 */
#include "installer/common/removal.h"

#include "installer/common/file_ops.h"
#include "installer/common/install_lists.h"
#include "installer/common/shortcuts.h"

namespace vrd::installer {

void RemoveInstallation(const std::filesystem::path& folder, platform::SettingsStore& settings,
                        const std::filesystem::path& keep) {
  DeleteNamed(folder, RemovalList(), keep);
  DeleteRelative(folder, SaveFileNames());
  // Folders go from the inside out, because even an empty save folder would keep its parent from
  // being empty.
  if (const auto save = FindNoCase(folder, kSaveFolder)) RemoveFolderIfEmpty(*save);
  RemoveFolderIfEmpty(folder);
  RemoveFolderIfEmpty(folder.parent_path());
  settings.DeleteKey(platform::kGameKey);
  DeleteShortcuts(ProgramsFolder(settings));
}

}  // namespace vrd::installer
