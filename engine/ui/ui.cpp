#include "engine/ui/ui.h"

namespace vrd::ui {

// Filled in with the settings dialog.
void OpenSettings(TForm1& /*form*/) {}

}  // namespace vrd::ui
