/*
 * Carries out the removal chosen in the model. The simple one asks first, removes the installation
 * around the running program and reports the end; the full one looks for the disc and leaves the
 * work to its launcher. Both end by setting closed_, which the window and script loops watch,
 * unless the user cancels.
 */
#include "installer/remover/remover_model.h"

#include <cstdio>
#include <cstring>

#include "installer/common/file_ops.h"
#include "installer/common/install_lists.h"
#include "installer/common/messages.h"
#include "installer/common/removal.h"
#include "installer/common/spawn.h"
#include "platform/text_codec.h"

namespace vrd::installer {

using platform::MessageButtons;
using platform::MessageIcon;
using platform::MessageResult;

void RemoverModel::Run() {
  if (full_) {
    FullRemoval();
  } else {
    SimpleRemoval();
  }
}

void RemoverModel::SimpleRemoval() {
  if (dialogs_.Ask(kConfirmTitle, kUninstallQuestion, MessageButtons::OkCancel,
                   MessageIcon::Warning) != MessageResult::Ok) {
    return;
  }
  // Not reset afterwards, since the model closes at the end of this method.
  busy_ = true;
  RemoveInstallation(environment_.program_folder, settings_, environment_.own_file);
  dialogs_.Ask(kDoneTitle, kUninstallDone, MessageButtons::Ok, MessageIcon::Information);
  closed_ = true;
}

void RemoverModel::FullRemoval() {
  for (const std::filesystem::path& mount : DiscSearchOrder(environment_.mounts)) {
    if (!FindNoCase(mount, kDiscInstaller)) continue;
    // The disc's installer removes everything, this program included.
    const std::string disc = mount.string() + (mount.string().ends_with('/') ? "" : "/");
    settings_.Write(platform::kGameKey, "CDDir", platform::Utf8ToCp932Lossy(disc));
    const std::filesystem::path launcher = ResolveNoCase(mount, kDiscLauncher);
    int error = 0;
    // The qualifier is needed, as plain Run would name the member here.
    if (installer::Run({launcher, {}, mount}, environment_.wait_for_children, &error) < 0) {
      std::fprintf(stderr, "remover: cannot start %s: %s\n", launcher.c_str(),
                   std::strerror(error));
    }
    closed_ = true;
    return;
  }
  // Cancel leaves the program open, so the simple removal can still be chosen.
  if (dialogs_.Ask(kConfirmTitle, kInsertDiscMessage, MessageButtons::OkCancel,
                   MessageIcon::Question) == MessageResult::Ok) {
    closed_ = true;
  }
}

}  // namespace vrd::installer
