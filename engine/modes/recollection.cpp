/*
 * Runs the screen on which unlocked scenes are picked, gathered into playlists and replayed.
 * EnterRecollection loads the pictures and draws the page; hovering then paints one highlight, and
 * clicking turns the item under the pointer into a selection, a slot change or a button action.
 * The finished page lives in display_buffer and the highlight on a copy in pb, so presenting the
 * display takes a highlight away. A replay copies its playlist into the state, moves on through
 * NextRecollectionScene and comes back to a redrawn screen. LoadRecollectionList has to run first,
 * because titles and script names come from its list.
 */
#include "engine/modes/recollection.h"

#include <array>
#include <cstdio>
#include <string>

#include "engine/modes/mode_drawing.h"
#include "engine/modes/slot_name_dialog.h"
#include "engine/picture/picture_loader.h"
#include "engine/render/screen.h"
#include "engine/script/system_values.h"
#include "engine/shell/tform1.h"
#include "engine/sound/music.h"
#include "engine/sound/sound.h"
#include "engine/text/system_text.h"
#include "platform/text_codec.h"

namespace vrd::modes {
namespace {

using G = RecollectionGeometry;
using render::Picture;

constexpr int kTitleHeight = 10;
constexpr int kEntryHeight = 12;
constexpr text::Rgb kWhite{255, 255, 255};
constexpr text::Rgb kBlack{0, 0, 0};
constexpr text::Rgb kHoveredTitle{0, 255, 0};
constexpr text::Rgb kSelectedTitle{255, 0, 0};
constexpr text::Rgb kHoveredEntry{0, 0, 255};
constexpr text::Rgb kSelectedEntry{255, 0, 48};
constexpr int kPanelNameX = 32;
constexpr int kPanelNameY = 4;
constexpr int kMenuRegister = 1;
constexpr int kMenuReplay = 2;

RecollectionState& State(TForm1& form) {
  return form.modes.recollection;
}

void CopyBox(const Picture& from, const G::Box& box, Picture& to) {
  CopyInPlace(from, box.x, box.y, box.w, box.h, to);
}

// Playlists come back from disk, so they may name scenes this game's list
// does not hold: such a place plays and shows nothing.
bool IsScene(const RecollectionState& r, int scene) {
  // Scene 0 marks an empty playlist place, so it counts as no scene although the lists do have an
  // index 0.
  return scene > 0 && static_cast<std::size_t>(scene) < r.list.scripts.size();
}

const std::string& SceneTitle(const RecollectionState& r, int scene) {
  // Static, so that the reference returned for an unknown scene stays valid after the call.
  static const std::string kNoTitle;
  return IsScene(r, scene) ? r.list.shown[static_cast<std::size_t>(scene)] : kNoTitle;
}

void DrawTitle(TForm1& form, Picture& target, int cell, std::string_view text, text::Rgb colour) {
  const int x = G::CellX(cell);
  const int y = G::CellY(cell);
  // The black copy, one pixel right and down, goes first so that the coloured text lies over its
  // shadow.
  text::DrawTextAt(form, target, x + 1, y + 1, text, kTitleHeight, kBlack);
  text::DrawTextAt(form, target, x, y, text, kTitleHeight, colour);
}

// Subtracting the origin lets the same screen coordinates serve the panel picture and the whole
// page. Entry index 16 lies at (660, 94) on the screen, which is (184, 53) inside the panel at
// (476, 41); hovering draws on the page and passes an origin of 0, 0.
void DrawEntry(TForm1& form, Picture& target, int i, int origin_x, int origin_y, text::Rgb colour) {
  RecollectionState& r = State(form);
  const int scene =
      r.slots.playlists[static_cast<std::size_t>(r.slot)][static_cast<std::size_t>(i)];
  text::DrawTextAt(form, target, G::EntryX(i) - origin_x, G::EntryY(i) - origin_y,
                   SceneTitle(r, scene), kEntryHeight, colour);
}

// Replaces the whole display page, so it has to run before DrawList and DrawPanel or it would wipe
// what they drew.
void DrawTab(TForm1& form) {
  RecollectionState& r = State(form);
  auto& display = form.screen.display_buffer;
  display = r.screen;
  CopyBox(r.lit, G::TabBox(r.tab), display);
  form.values.table.S(sys::kAutoSpeed) = 0;
  form.values.table.S(sys::kSkipButton) = 0;
  form.flags.skip_state = shell::kSkipOff;
}

void DrawList(TForm1& form) {
  RecollectionState& r = State(form);
  // The layout is kept because hovering and clicking look up scene numbers in it. It is redone
  // with the page, since a script load may have unlocked more entries in the meantime.
  r.cells = LayOutTab(r.list, r.tab, form.values.recollection_unlocks);
  for (const DrawnCell& cell : r.cells.drawn) {
    DrawTitle(form, form.screen.display_buffer, cell.cell, cell.text, kWhite);
  }
}

void DrawPanel(TForm1& form) {
  RecollectionState& r = State(form);
  auto& display = form.screen.display_buffer;
  // Starting again from the unlit background removes the name and entries of the previous drawing.
  CopyRect(r.screen, G::kPanel.x, G::kPanel.y, G::kPanel.w, G::kPanel.h, r.panel, 0, 0);
  CopyBox(r.screen, G::kSlotStrip, display);
  CopyBox(r.lit, G::SlotBox(r.slot), display);
  std::string& name = r.slots.names[static_cast<std::size_t>(r.slot)];
  // The default is stored in the slot, not just drawn: slot 0 becomes "Record Slot 1", and the
  // rename dialog is then given that name.
  if (name.empty()) name = "Record Slot " + std::to_string(r.slot + 1);
  text::DrawTextAt(form, r.panel, kPanelNameX, kPanelNameY, name, kEntryHeight, kWhite);
  const Playlist& list = r.slots.playlists[static_cast<std::size_t>(r.slot)];
  for (int i = 0; i < PlaylistLength(list); ++i) {
    DrawEntry(form, r.panel, i, G::kPanel.x, G::kPanel.y,
              i + 1 == r.selected_entry ? kSelectedEntry : kWhite);
  }
  CopyRect(r.panel, 0, 0, G::kPanel.w, G::kPanel.h, display, G::kPanel.x, G::kPanel.y);
}

void DrawScreen(TForm1& form) {
  DrawTab(form);
  DrawList(form);
  DrawPanel(form);
  render::PresentDisplay(form);
}

// A cell becomes selected only if it holds a scene, so no 0 is added here. A full playlist stays
// as it is, without a message.
void AddSelected(TForm1& form) {
  RecollectionState& r = State(form);
  if (r.selected_cell == kRecollectionNone) return;
  AddToPlaylist(r.slots.playlists[static_cast<std::size_t>(r.slot)],
                r.cells.scenes[static_cast<std::size_t>(r.selected_cell)]);
  DrawPanel(form);
  render::PresentDisplay(form);
  // Presenting the display removed the highlight, so the next pointer move has to count as new for
  // it to be painted again.
  r.hovered = kRecollectionNone;
}

void StartScene(TForm1& form) {
  RecollectionState& r = State(form);
  const int scene = r.replay[static_cast<std::size_t>(r.replay_index)];
  StartReplayScript(form, "k_" + r.list.scripts[static_cast<std::size_t>(scene)],
                    kReplayFromRecollection);
  // Looks one place ahead, with the same test NextRecollectionScene uses, so the menu knows
  // whether another scene follows this one.
  const bool more = r.replay_index + 1 < kPlaylistWords &&
                    IsScene(r, r.replay[static_cast<std::size_t>(r.replay_index) + 1]);
  form.modes.replay_menu = {more, true};
}

// Works on a copy of the playlist held in the state, which the later scenes are read from. If the
// first place names no known scene, nothing starts.
void Replay(TForm1& form, const Playlist& list) {
  RecollectionState& r = State(form);
  if (!IsScene(r, list[0])) return;
  r.replay = list;
  r.replay_index = 0;
  StartScene(form);
}

void ReplaySelected(TForm1& form) {
  RecollectionState& r = State(form);
  if (r.selected_cell == kRecollectionNone) return;
  // The places after the first stay 0, which ends the replay after this single scene.
  Playlist one{};
  one[0] = r.cells.scenes[static_cast<std::size_t>(r.selected_cell)];
  Replay(form, one);
}

void ReturnToScreen(TForm1& form) {
  RecollectionState& r = State(form);
  form.script.replay_origin = kReplayNone;
  RestoreReturnPoint(form, r.return_point);
  form.flags.run_mode = shell::kModeRecollection;
  // DrawScreen paints no title as selected, so a selection kept from before the replay would be
  // invisible and yet still be used by the add and play buttons.
  r.selected_cell = kRecollectionNone;
  DrawScreen(form);
  form.modes.replay_menu = {};
  sound::RequestMusic(form, kRecollectionTrack);
}

void Leave(TForm1& form) {
  RecollectionState& r = State(form);
  r.screen = {};
  r.lit = {};
  r.panel = {};
  form.modes.replay_menu = {};
  form.flags.run_mode = shell::kModeScript;
}

// Cases that break reach the final present, which also takes the lit button off the screen.
// Leaving and replaying return early, because the recollection page is then no longer the one to
// show.
void ButtonAction(TForm1& form, int button) {
  RecollectionState& r = State(form);
  Playlist& list = r.slots.playlists[static_cast<std::size_t>(r.slot)];
  switch (button) {
    case kButtonLeave:
      Leave(form);
      return;
    case kButtonPlayList:
      if (list[0] != 0) Replay(form, list);
      return;
    case kButtonClearList:
      list = {};
      r.selected_entry = 0;
      DrawPanel(form);
      break;
    case kButtonRemove:
      if (r.selected_entry != 0) {
        r.selected_entry = RemoveFromPlaylist(list, r.selected_entry);
        DrawPanel(form);
      }
      break;
    case kButtonAdd:
      AddSelected(form);
      break;
    case kButtonPlayScene:
      ReplaySelected(form);
      return;
    case kButtonRename: {
      std::string& name = r.slots.names[static_cast<std::size_t>(r.slot)];
      // If an empty name comes back, DrawPanel puts the default name in its place.
      name = AskSlotName(form, name);
      DrawPanel(form);
      break;
    }
    default:
      break;
  }
  render::PresentDisplay(form);
}

}  // namespace

// Without any lines the list is left alone; its present flag starts out false, and NoteSceneLoaded
// then ignores script loads.
void LoadRecollectionList(TForm1& form) {
  const std::vector<std::string> lines = LoadDataLines(form, "sys_flashbak");
  if (!lines.empty()) State(form).list = ParseRecollectionList(lines);
}

void NoteSceneLoaded(TForm1& form, std::string_view upper_name) {
  const RecollectionState& r = State(form);
  if (r.list.present) RegisterScene(r.list, upper_name, form.values.recollection_unlocks);
}

void EnterRecollection(TForm1& form) {
  RecollectionState& r = State(form);
  archive::LoadPicture(form.archives, "ss_kaiso", r.screen);
  archive::LoadPicture(form.archives, "ss_kaiso2", r.lit);
  // Without its pictures the screen still works over a black page.
  for (Picture* picture : {&r.screen, &r.lit}) {
    if (picture->width != render::kScreenWidth || picture->height != render::kScreenHeight) {
      picture->Resize(render::kScreenWidth, render::kScreenHeight);
    }
  }
  r.panel.Resize(G::kPanel.w, G::kPanel.h);
  r.slot = 0;
  r.tab = 0;
  // Taken before the run mode changes. Each replay runs scripts of its own, and ReturnToScreen
  // restores this same point afterwards.
  r.return_point = TakeReturnPoint(form);
  form.flags.run_mode = shell::kModeRecollection;
  r.hovered = kRecollectionNone;
  r.selected_cell = kRecollectionNone;
  r.selected_entry = 0;
  DrawScreen(form);
}

// The hovered field holds one number for whatever is lit: 0-149 a cell, 200-229 a playlist entry,
// 301-307 a button, 400-409 a slot, -1 nothing. Comparing against it avoids repainting while the
// pointer moves within one item, and RecollectionClickAt reads it too.
void RecollectionHoverAt(TForm1& form, int x, int y) {
  RecollectionState& r = State(form);
  auto& pb = form.screen.pb;
  const Playlist& list = r.slots.playlists[static_cast<std::size_t>(r.slot)];
  const int cell = G::CellAt(x, y);
  const int entry = G::EntryAt(x, y);
  const int button = G::ButtonAt(x, y);
  const int slot = G::SlotAt(x, y);
  if (cell >= 0) {
    const int scene = r.cells.scenes[static_cast<std::size_t>(cell)];
    // Over a cell without a scene nothing is repainted, so the last highlight stays.
    if (cell != r.hovered && scene != 0) {
      pb = form.screen.display_buffer;
      DrawTitle(form, pb, cell, SceneTitle(r, scene), kHoveredTitle);
      render::PresentPB(form);
      r.hovered = cell;
    }
    return;
  }
  // Places past the end of the playlist are not entries and fall through to the tests below.
  if (entry >= 0 && entry < PlaylistLength(list)) {
    if (r.hovered != kHoverEntryBase + entry) {
      pb = form.screen.display_buffer;
      CopyRect(r.panel, 0, 0, G::kPanel.w, G::kPanel.h, pb, G::kPanel.x, G::kPanel.y);
      DrawEntry(form, pb, entry, 0, 0, kHoveredEntry);
      render::PresentPB(form);
      r.hovered = kHoverEntryBase + entry;
    }
    return;
  }
  if (button != 0) {
    if (r.hovered != button) {
      pb = form.screen.display_buffer;
      CopyBox(r.lit, G::ButtonBox(button), pb);
      render::PresentPB(form);
      r.hovered = button;
    }
    return;
  }
  if (slot >= 0) {
    // The current slot is already lit on the display page and needs no highlight.
    if (slot != r.slot && r.hovered != kHoverSlotBase + slot) {
      pb = form.screen.display_buffer;
      CopyBox(r.lit, G::SlotBox(slot), pb);
      render::PresentPB(form);
      r.hovered = kHoverSlotBase + slot;
    }
    return;
  }
  if (r.hovered != kRecollectionNone) {
    render::PresentDisplay(form);
    r.hovered = kRecollectionNone;
  }
}

// Tabs and cells are found from the coordinates, but entries, slots and buttons from the hovered
// field, so RecollectionHoverAt must have seen the pointer there before the click.
void RecollectionClickAt(TForm1& form, bool right_button, int x, int y) {
  RecollectionState& r = State(form);
  const int tab = G::TabAt(x, y);
  if (tab >= 0 && tab != r.tab) {
    r.tab = tab;
    r.selected_cell = kRecollectionNone;
    DrawScreen(form);
    return;
  }
  const int cell = G::CellAt(x, y);
  if (cell >= 0) {
    const int scene = r.cells.scenes[static_cast<std::size_t>(cell)];
    // A left click on an unselected scene selects it, and a second one on the same cell adds it to
    // the playlist. A right click selects it in either case, so that the menu below acts on the
    // cell under the pointer.
    if (scene != 0 && (cell != r.selected_cell || right_button)) {
      // Redrawing everything turns the previously selected title white again before the new one is
      // painted red.
      DrawTab(form);
      DrawList(form);
      DrawPanel(form);
      DrawTitle(form, form.screen.display_buffer, cell, SceneTitle(r, scene), kSelectedTitle);
      render::PresentDisplay(form);
      r.selected_cell = cell;
    } else if (!right_button) {
      AddSelected(form);
    }
    if (right_button && scene != 0) {
      const std::array<platform::MenuItem, 2> items = {{
          {kMenuRegister, platform::Utf8ToCp932Lossy("登録")},
          {kMenuReplay, platform::Utf8ToCp932Lossy("確認")},
      }};
      const auto chosen = form.platform.ShowPopupMenu(items, G::CellX(cell), G::CellY(cell));
      if (chosen == kMenuRegister) AddSelected(form);
      if (chosen == kMenuReplay) ReplaySelected(form);
    }
    return;
  }
  if (r.hovered >= kHoverEntryBase && r.hovered < kHoverEntryBase + kPlaylistPlaces) {
    // Entries are selected by number from 1, as 0 means none: a hovered value of 204 selects entry
    // 5.
    r.selected_entry = r.hovered - kHoverEntryBase + 1;
    DrawPanel(form);
  } else if (r.hovered >= kHoverSlotBase && r.hovered < kHoverSlotBase + kSlotCount) {
    r.slot = r.hovered - kHoverSlotBase;
    // The number referred to a place in the former slot's playlist.
    r.selected_entry = 0;
    DrawPanel(form);
  } else if (r.hovered >= kButtonLeave && r.hovered <= kButtonRename) {
    // An earlier press may have ended by presenting the display without the lit button while the
    // hovered field still names it, so it is painted again here.
    CopyBox(r.lit, G::ButtonBox(r.hovered), form.screen.pb);
    render::PresentPB(form);
    ButtonAction(form, r.hovered);
    return;
  }
  render::PresentDisplay(form);
}

void NextRecollectionScene(TForm1& form, bool skipped) {
  RecollectionState& r = State(form);
  sound::StopLoopingEffect(form);
  // The voice is cut only on a skip; after a scene that ended by itself it is left alone.
  if (skipped) sound::StopVoice(form);
  ++r.replay_index;
  // The first place that names no scene ends the replay. With 12, 40, 0 both scenes play, then
  // index 2 leads back to the screen.
  if (r.replay_index < kPlaylistWords &&
      IsScene(r, r.replay[static_cast<std::size_t>(r.replay_index)])) {
    StartScene(form);
  } else {
    ReturnToScreen(form);
  }
}

void EndRecollectionReplay(TForm1& form) {
  sound::StopVoice(form);
  sound::StopLoopingEffect(form);
  ReturnToScreen(form);
}

}  // namespace vrd::modes
