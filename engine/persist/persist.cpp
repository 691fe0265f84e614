#include "engine/persist/persist.h"

#include "engine/shell/tform1.h"

namespace vrd::persist {

// Filled in with the player-wide data.
void LoadGlobalData(TForm1& form) {}
void SaveGlobalData(TForm1& form) {}
void OpenLoadDialog(TForm1& form) {}
void OpenSaveDialog(TForm1& form) {}
void CommandGameClear(TForm1& form) {}

}  // namespace vrd::persist
