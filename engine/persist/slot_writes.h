// The save with its comment in one write, shared by quick save and the dialog.
#pragma once

#include <string_view>

namespace vrd {
class TForm1;
}

namespace vrd::persist {

// SaveSlot, with `comment` (CP932, cut to 30 bytes) in the file's comment field.
bool SaveSlotWithComment(TForm1& form, int slot, bool quiet, std::string_view comment);

}  // namespace vrd::persist
