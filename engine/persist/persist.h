// Saved games and player-wide data: the routines the spine calls.
#pragma once

namespace vrd {
class TForm1;
}

namespace vrd::persist {

struct PersistState {};

// Creates "kaiso.dat" when missing, then reads the player-wide data.
void LoadGlobalData(TForm1& form);
void SaveGlobalData(TForm1& form);
void OpenLoadDialog(TForm1& form);
void OpenSaveDialog(TForm1& form);
void QuickSave(TForm1& form);
// Loads the quick-save slot (99).
void QuickLoad(TForm1& form);
// "gameclr": one more completed game, E999, and the global data saved.
void CommandGameClear(TForm1& form);

}  // namespace vrd::persist
