// The recollection list of "sys_flashbak", its unlock bookkeeping, the
// playlists of the record slots and the layout of the recollection screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script/value_table.h"

namespace vrd::modes {

// Two parallel lists: what is shown (section header, group line or scene
// title) and, for scenes, the scene's script name. The index is the scene
// number and the scene's unlock bit.
struct RecollectionList {
  bool present = false;
  std::vector<std::string> shown;
  std::vector<std::string> scripts;
};

RecollectionList ParseRecollectionList(const std::vector<std::string>& lines);

using UnlockSet = script::FlagSet<2000>;

// A script load unlocks its scene and the group line above it.
void RegisterScene(const RecollectionList& list, std::string_view upper_name, UnlockSet& unlocks);

inline constexpr int kTabCount = 6;
inline constexpr int kCellCount = 150;

struct DrawnCell {
  int cell;
  std::string text;
};
// The cells of one tab: the scene number in each cell (0 none) and the texts
// to draw. Locked entries leave their cells empty.
struct TabCells {
  std::array<int, kCellCount> scenes{};
  std::vector<DrawnCell> drawn;
};
TabCells LayOutTab(const RecollectionList& list, int tab, const UnlockSet& unlocks);

// Record slots: ten playlists of up to 30 scene numbers (0 = empty place, no
// gaps) in 50-word records, and their names.
inline constexpr int kSlotCount = 10;
inline constexpr int kPlaylistPlaces = 30;
inline constexpr int kPlaylistWords = 50;
inline constexpr std::size_t kSlotNameBytes = 36;
using Playlist = std::array<std::int32_t, kPlaylistWords>;
struct RecordSlots {
  std::array<Playlist, kSlotCount> playlists{};
  std::array<std::string, kSlotCount> names;
};

// False when the playlist is full.
bool AddToPlaylist(Playlist& list, int scene);
// Removes entry `entry` (1-30); returns the entry selected afterwards.
int RemoveFromPlaylist(Playlist& list, int entry);
int PlaylistLength(const Playlist& list);

// Screen layout.
struct RecollectionGeometry {
  struct Box {
    int x, y, w, h;
    bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  };
  // The tab whose label area holds the point, or -1.
  static int TabAt(int x, int y);
  static Box TabBox(int tab);
  // The scene cell under the point, or -1 outside the cell area.
  static int CellAt(int x, int y);
  static int CellX(int cell) { return 25 + (cell % 3) * 150; }
  static int CellY(int cell) { return 140 + (cell / 3) * 12; }
  // The playlist entry (0-29) under the point, or -1.
  static int EntryAt(int x, int y);
  static int EntryX(int i) { return 500 + (i / 15) * 160; }
  static int EntryY(int i) { return 68 + (i % 15) * 26; }
  // The button (301-307) under the point, or 0.
  static int ButtonAt(int x, int y);
  static Box ButtonBox(int button);
  // The slot button (0-9) under the point, or -1.
  static int SlotAt(int x, int y);
  static Box SlotBox(int slot) { return {470 + (slot % 5) * 66, 467 + (slot / 5) * 32, 66, 32}; }
  static constexpr Box kPanel{476, 41, 313, 414};
  static constexpr Box kSlotStrip{470, 467, 330, 64};
};

}  // namespace vrd::modes
