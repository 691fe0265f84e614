// Dialogs and pop-up menus in the window, drawn with ImGui.
#include "platform/sdl/sdl_platform_impl.h"

namespace vrd::platform {

// Not drawn yet: a dialog closes at once and a menu chooses nothing.
void SdlPlatform::RunDialog(Dialog& /*dialog*/) {}

std::optional<int> SdlPlatform::ShowPopupMenu(std::span<const MenuItem> /*items*/, int /*x*/,
                                              int /*y*/) {
  return std::nullopt;
}

}  // namespace vrd::platform
