// Menus, quick buttons and the button panel: the routines the spine calls.
#pragma once

namespace vrd {
class TForm1;
}

namespace vrd::ui {

struct UiState {};

// Enables the panel's buttons from S000 and S028.
void RefreshButtonPanel(TForm1& form);

}  // namespace vrd::ui
