// Recollection mode ("kaisou"): the screen of scenes already seen, playlists
// in ten record slots, and the replay of one scene or a playlist.
#pragma once

#include <string_view>

#include "engine/modes/mode_call.h"
#include "engine/modes/recollection_list.h"
#include "engine/render/picture.h"

namespace vrd {
class TForm1;
}

namespace vrd::modes {

inline constexpr int kRecollectionNone = -1;
inline constexpr int kHoverEntryBase = 200;
inline constexpr int kHoverSlotBase = 400;
enum RecollectionButton : int {
  kButtonLeave = 301,
  kButtonPlayList = 302,
  kButtonClearList = 303,
  kButtonRemove = 304,
  kButtonAdd = 305,
  kButtonPlayScene = 306,
  kButtonRename = 307,
};
// Music when the screen comes back from a replay.
inline constexpr int kRecollectionTrack = 10;

struct RecollectionState {
  RecollectionList list;
  RecordSlots slots;  // kept in "kaiso.dat" with the player-wide data
  render::Picture screen;
  render::Picture lit;
  render::Picture panel;
  int tab = 0;
  int slot = 0;
  int selected_cell = kRecollectionNone;
  int selected_entry = 0;  // 1-30; 0 none
  int hovered = kRecollectionNone;
  TabCells cells;
  Playlist replay{};
  int replay_index = 0;
  ReturnPoint return_point;
};

void LoadRecollectionList(TForm1& form);
void NoteSceneLoaded(TForm1& form, std::string_view upper_name);
void EnterRecollection(TForm1& form);
void RecollectionHoverAt(TForm1& form, int x, int y);
void RecollectionClickAt(TForm1& form, bool right_button, int x, int y);
// The end of a replayed scene ("exit", "end" at depth 0) or "シーンスキップ".
void NextRecollectionScene(TForm1& form, bool skipped);
// "回想モード終了".
void EndRecollectionReplay(TForm1& form);

}  // namespace vrd::modes
