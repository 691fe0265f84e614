/*
 * Turns the text of the recollection list into scene numbers, unlock bits and screen cells, and
 * holds the playlist edits and hit tests of that screen. A scene's position in the parsed list is
 * its number throughout: RegisterScene sets the bit at that position, LayOutTab reads the bit and
 * puts the number into a cell, and playlists store it. Reordering the list therefore changes what
 * saved playlists and unlock bits refer to.
 */
#include "engine/modes/recollection_list.h"

#include <algorithm>

#include "engine/archive/ascii.h"

namespace vrd::modes {
namespace {

using G = RecollectionGeometry;

constexpr std::array<std::string_view, kTabCount> kTabLabels = {":HINA",   ":KAEDE", ":RUKA",
                                                                ":TOMOKA", ":SUZUE", ":OMEN"};
constexpr std::array<int, kTabCount> kTabLeft = {62, 126, 184, 254, 318, 382};
constexpr std::array<int, kTabCount> kTabRight = {120, 182, 254, 310, 374, 438};
constexpr int kTabTop = 33;
constexpr int kTabBottom = 125;
constexpr int kMaxTabEntries = 149;

// The order is that of the button numbers: index 0 is button 301, index 6 is button 307.
constexpr std::array<G::Box, 7> kButtons = {{{626, 0, 172, 34},
                                             {707, 531, 80, 69},
                                             {550, 531, 80, 69},
                                             {628, 531, 64, 69},
                                             {240, 504, 120, 55},
                                             {107, 504, 120, 55},
                                             {473, 531, 80, 69}}};
constexpr int kFirstButton = 301;

}  // namespace

RecollectionList ParseRecollectionList(const std::vector<std::string>& lines) {
  RecollectionList list;
  list.present = true;
  for (const std::string& raw : lines) {
    if (raw.empty()) continue;
    // Upper case, because RegisterScene compares with upper-cased script names and the tab labels
    // are in capitals.
    const std::string line = AsciiUpper(raw);
    if (line == ":END") break;
    if (line.front() == ':' || line.front() == '*') {
      list.shown.push_back(line);
      // Headers and group lines get an empty script name so that both lists keep the same indices.
      list.scripts.emplace_back();
      continue;
    }
    const std::size_t first = line.find(',');
    list.shown.push_back(line.substr(0, first));
    if (first == std::string::npos) {
      list.scripts.emplace_back();
    } else {
      // Text after a second comma is dropped: "One,ev01,x" gives the title "ONE" and the script
      // "EV01".
      const std::size_t second = line.find(',', first + 1);
      list.scripts.push_back(line.substr(
          first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
    }
  }
  // The closing header makes LayOutTab stop after the last tab's entries.
  list.shown.emplace_back(":END");
  list.scripts.emplace_back();
  return list;
}

void RegisterScene(const RecollectionList& list, std::string_view upper_name, UnlockSet& unlocks) {
  // An empty name would match the first header or group line, whose script name is empty.
  if (upper_name.empty()) return;
  const auto found = std::ranges::find(list.scripts, upper_name);
  if (found == list.scripts.end()) return;
  const int n = static_cast<int>(found - list.scripts.begin());
  unlocks.Set(n);
  // Walks up to the nearest group line, so that the heading shows as soon as one scene below it is
  // unlocked.
  for (int k = n - 1; k >= 1; --k) {
    if (list.shown[static_cast<std::size_t>(k)].starts_with('*')) {
      unlocks.Set(k);
      break;
    }
  }
}

TabCells LayOutTab(const RecollectionList& list, int tab, const UnlockSet& unlocks) {
  TabCells cells;
  if (tab < 0 || tab >= kTabCount) return cells;
  const std::string header = std::string(kTabLabels[static_cast<std::size_t>(tab)]) + "1";
  const auto found = std::ranges::find(list.shown, header);
  if (found == list.shown.end()) return cells;
  const int start = static_cast<int>(found - list.shown.begin()) + 1;
  const int end = std::min(start + kMaxTabEntries, static_cast<int>(list.shown.size()));
  int c = 0;
  for (int n = start; n < end && c < kCellCount; ++n) {
    const std::string& shown = list.shown[static_cast<std::size_t>(n)];
    if (shown.starts_with(':')) break;
    if (shown.starts_with('*')) {
      if (unlocks.Test(n)) {
        // An unlocked group line moves to the start of a row and fills it. With a group at cell 0
        // and four scenes in cells 3-6, c is 7 and the next group goes to (7 + 2) / 3 * 3 = 9.
        c = (c + 2) / 3 * 3;
        // Rounding up can reach 150, one past the last cell.
        if (c < kCellCount) cells.drawn.push_back({c, shown.substr(1)});
      }
      c += 3;
    } else {
      if (unlocks.Test(n)) {
        cells.scenes[static_cast<std::size_t>(c)] = n;
        cells.drawn.push_back({c, shown});
      }
      c += 1;
    }
  }
  return cells;
}

bool AddToPlaylist(Playlist& list, int scene) {
  for (int i = 0; i < kPlaylistPlaces; ++i) {
    if (list[static_cast<std::size_t>(i)] == 0) {
      list[static_cast<std::size_t>(i)] = scene;
      return true;
    }
  }
  return false;
}

// Closes the gap by moving later entries up. Removing entry 2 from 5, 8, 9 leaves 5, 9 and keeps 2
// selected; removing entry 3 instead selects 2, and removing a sole entry gives 0, no selection.
int RemoveFromPlaylist(Playlist& list, int entry) {
  if (entry < 1 || entry > kPlaylistPlaces) return entry;
  for (int i = entry - 1; i + 1 < kPlaylistPlaces; ++i) {
    list[static_cast<std::size_t>(i)] = list[static_cast<std::size_t>(i) + 1];
  }
  list[kPlaylistPlaces - 1] = 0;
  return list[static_cast<std::size_t>(entry - 1)] == 0 ? entry - 1 : entry;
}

int PlaylistLength(const Playlist& list) {
  int n = 0;
  while (n < kPlaylistPlaces && list[static_cast<std::size_t>(n)] != 0) ++n;
  return n;
}

int G::TabAt(int x, int y) {
  for (int t = 0; t < kTabCount; ++t) {
    if (TabBox(t).Contains(x, y)) return t;
  }
  return -1;
}

G::Box G::TabBox(int tab) {
  const auto t = static_cast<std::size_t>(tab);
  // The right edge is exclusive, so x = 254 belongs to tab 3 and not tab 2, while the bottom row
  // 125 is included.
  return {kTabLeft[t], kTabTop, kTabRight[t] - kTabLeft[t], kTabBottom - kTabTop + 1};
}

int G::CellAt(int x, int y) {
  // The bounds come first because integer division rounds toward zero and would pull points just
  // left of or above the area into its first column or row.
  if (x < 25 || x > 474 || y < 140 || y > 499) return -1;
  // Point (200, 170) gives 1 + 2 * 3 = 7. The highest result is 89, so callers index the cells
  // without a further check.
  return (x - 25) / 150 + ((y - 140) / 12) * 3;
}

int G::EntryAt(int x, int y) {
  if (x < 477 || x > 700 || y < 68 || y > 457) return -1;
  // Entries run down a column of 15 before the next begins: (650, 100) gives 1 + 1 * 15 = 16.
  return (y - 68) / 26 + ((x - 477) / 160) * 15;
}

int G::ButtonAt(int x, int y) {
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    // The first match wins where boxes overlap: x = 628 lies in both 303 and 304 and gives 303.
    if (kButtons[i].Contains(x, y)) return kFirstButton + static_cast<int>(i);
  }
  return 0;
}

// Takes only 301-307; the 0 that ButtonAt returns for no button would index outside the table.
G::Box G::ButtonBox(int button) {
  return kButtons[static_cast<std::size_t>(button - kFirstButton)];
}

int G::SlotAt(int x, int y) {
  if (!kSlotStrip.Contains(x, y)) return -1;
  // Two rows of five buttons: (540, 500) gives 1 + 1 * 5 = 6.
  const int slot = (x - 470) / 66 + ((y - 467) / 32) * 5;
  return slot < kSlotCount ? slot : -1;
}

}  // namespace vrd::modes
