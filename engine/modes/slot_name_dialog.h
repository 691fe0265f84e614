// The dialog that names a recollection record slot.
#pragma once

#include <string>
#include <string_view>

namespace vrd {
class TForm1;
}

namespace vrd::modes {

// Shows the dialog with `name` in its field; the name the player confirmed,
// or `name` again when the dialog was cancelled or closed.
std::string AskSlotName(TForm1& form, std::string_view name);

}  // namespace vrd::modes
