#include "engine/ui/ui.h"

#include "engine/shell/tform1.h"

namespace vrd::ui {

// Filled in with input routing and the button panel.
void RefreshButtonPanel(TForm1& form) {}

}  // namespace vrd::ui
