// Saved games and player-wide data: the routines the spine calls.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vrd {
class TForm1;
}

namespace vrd::persist {

struct PersistState {
  // Where saves go when the player chose a folder (--save-dir); else they go
  // beside the archives, or under the user's data folder when that cannot be
  // written.
  std::filesystem::path save_dir_override;
  // The folder in use, chosen at start-up.
  std::filesystem::path folder;
  // Name-block fields no other part of the engine keeps yet; carried from a
  // load to the next save (CP932).
  std::string page_name_field;
  std::string rec_script;
  std::string speaker_name;
  // The save/load dialog's remembered row and sort, for the life of the program.
  int dialog_row = 0;
  int sort_column = 0;
  int sort_state = -1;
};

// Start-up: chooses the save folder, takes G0-G9 from the settings, reads
// "kaiso.dat" (created when missing), then merges the player-wide data.
void LoadGlobalData(TForm1& form);
// The merge: ORs "save0.dat" into memory and writes it back (with its
// copy "save0.bak" written first), writes GV00-GV09 and "kaiso.dat".
void SaveGlobalData(TForm1& form);
void OpenLoadDialog(TForm1& form);
void OpenSaveDialog(TForm1& form);
// Saves slot 99 with the notice and the comment "Quick Save".
void QuickSave(TForm1& form);
// Loads the quick-save slot (99).
void QuickLoad(TForm1& form);
// "gameclr": one more completed game, E999, and the global data saved.
void CommandGameClear(TForm1& form);

// The file of slot 1-99 in the save folder, or of the automatic save
// kFirstAutoSlot.. (slot_layout.h).
std::filesystem::path SlotPath(const TForm1& form, int slot);
// Saves the running game into the slot. `quiet` (the dialog) shows no notice
// and keeps the skip button's state. False when the file could not be
// written; the old file is then whole and the player was told.
bool SaveSlot(TForm1& form, int slot, bool quiet);

enum class LoadResult {
  Loaded,
  Missing,  // no file: nothing changed
  Refused,  // unreadable or out of range: nothing changed, the player was told
};
LoadResult LoadSlot(TForm1& form, int slot, bool quiet);

// Writes the comment (CP932, cut to 30 bytes) into an existing slot file.
// False when there is no whole file or it cannot be replaced (then the player
// was told).
bool WriteComment(TForm1& form, int slot, std::string_view comment);

}  // namespace vrd::persist
