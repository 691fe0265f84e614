// The two pop-up menus: the system menu (right click, "X", Tab) and the panel
// menu behind the "終了" button, which entries they offer and what each does.
#include <string>

#include "engine/modes/modes.h"
#include "engine/persist/persist.h"
#include "engine/shell/tform1.h"
#include "engine/ui/scene_preference_dialog.h"
#include "engine/ui/ui.h"
#include "platform/text_codec.h"

namespace vrd::ui {
namespace {

using platform::MenuItem;

// The system menu opens this far right of the pointer, so the pointer does
// not rest on its first entry.
constexpr int kSystemMenuOffsetX = 16;
// The panel menu opens just below the "終了" button.
constexpr int kPanelMenuX = 4;
constexpr int kPanelMenuY = 0;

MenuItem Entry(int id, const char* caption_utf8, bool enabled = true) {
  return MenuItem{id, platform::Utf8ToCp932Lossy(caption_utf8), enabled, false};
}

// Carries the platform's separator id in place of a MenuEntry, so RunMenuEntry has no case for it.
MenuItem Separator() {
  return MenuItem{platform::kMenuSeparator, {}, false, false};
}

// Starts auto play at the remembered speed, or at 4 when none is remembered: 0 becomes 4 in both
// values, while a remembered 2 is used as it is. Unlike ToggleAutoPlay it never switches off;
// chosen while auto play runs, it sets the remembered speed again.
void StartAutoPlayFromMenu(TForm1& form) {
  auto& s = form.values.table;
  constexpr std::int32_t kMenuAutoSpeed = 4;
  if (s.S(sys::kRememberedAutoSpeed) == 0) s.S(sys::kRememberedAutoSpeed) = kMenuAutoSpeed;
  s.S(sys::kAutoSpeed) = s.S(sys::kRememberedAutoSpeed);
  RedrawQuickButtons(form);
}

// Waits until the menu closes, then runs the chosen entry. An empty result means the menu was
// dismissed, and nothing runs. The open mark is cleared before the entry runs because an entry may
// open a dialog of its own and stay there for long.
void ShowMenu(TForm1& form, const std::vector<MenuItem>& items, int x, int y) {
  form.input.system_menu_open = true;
  const std::optional<int> chosen = form.platform.ShowPopupMenu(items, x, y);
  // The menu is modal: once it returns it is closed, chosen from or not.
  form.input.system_menu_open = false;
  if (chosen) RunMenuEntry(form, *chosen);
}

}  // namespace

// The game state greys out entries but never removes them. In kStateSaveBarred both load entries
// stay enabled and both save entries are grey; in kStateSaveLoadBarred and kStateTitle all four
// are grey.
std::vector<MenuItem> SystemMenuItems(const TForm1& form) {
  const std::int32_t game_state = form.values.table.S(sys::kGameState);
  const bool save_barred = game_state == sys::kStateSaveBarred;
  const bool load_barred =
      game_state == sys::kStateSaveLoadBarred || game_state == sys::kStateTitle;
  const bool may_save = !save_barred && !load_barred;
  return {
      Entry(kMenuAutoPlay, "オートプレイ"),
      Entry(kMenuSkip, "メッセージスキップ"),
      Entry(kMenuBacklog, "バックログ"),
      Entry(kMenuWindowOff, "テキストウィンドウ消去"),
      Entry(kMenuReplayVoice, "直前の音声を再生"),
      Separator(),
      Entry(kMenuQuickLoad, "クイックロード", !load_barred),
      Entry(kMenuQuickSave, "クイックセーブ", may_save),
      Entry(kMenuLoad, "ロード", !load_barred),
      Entry(kMenuSave, "セーブ", may_save),
      Separator(),
      Entry(kMenuToggleButtons, "ボタン表示切替"),
      Entry(kMenuSettings, "設定"),
      Separator(),
      Entry(kMenuScenePreference, "シーン設定"),
      Separator(),
      Entry(kMenuTitle, "タイトルへ戻る"),
      Entry(kMenuQuit, "ゲーム終了"),
  };
}

// The two basic entries are always there. recollection_entries_shown adds both extra ones, while
// each flag of the replay menu adds just its own: with scene_skip alone set, the menu has three
// entries.
std::vector<MenuItem> PanelMenuItems(const TForm1& form) {
  std::vector<MenuItem> items = {
      Entry(kPanelTitle, "タイトルへ戻る"),
      Entry(kPanelQuit, "ゲーム終了"),
  };
  // While a scene is replayed from recollection mode, its own two entries.
  const modes::ReplayMenu& replay = form.modes.replay_menu;
  if (form.ui.recollection_entries_shown || replay.scene_skip) {
    items.push_back(Entry(kPanelSceneSkip, "シーンスキップ"));
  }
  if (form.ui.recollection_entries_shown || replay.end_replay) {
    items.push_back(Entry(kPanelEndRecollection, "回想モード終了"));
  }
  return items;
}

// ShowMenu does not return while the menu is up, so a call that finds the mark set arrived during
// that wait. It clears the mark and opens no second menu.
void OpenSystemMenu(TForm1& form) {
  if (form.input.system_menu_open) {
    form.input.system_menu_open = false;
    return;
  }
  ShowMenu(form, SystemMenuItems(form), form.input.pointer_x + kSystemMenuOffsetX,
           form.input.pointer_y);
}

// OpenSystemMenu already handles both the open and the closed case.
void ToggleSystemMenu(TForm1& form) {
  OpenSystemMenu(form);
}

void OpenPanelMenu(TForm1& form) {
  // Forced, so skipping and auto play end even with "BreakonSelect" off. The system menu does not
  // do this; its entries decide for themselves.
  StopSkipAndAuto(form, /*forced=*/true);
  ShowMenu(form, PanelMenuItems(form), kPanelMenuX, kPanelMenuY);
}

// Takes the ids of both menus, which share one numbering, so an id must stay unique across them.
// Ids without a case are ignored.
void RunMenuEntry(TForm1& form, int entry) {
  form.input.system_menu_open = false;
  auto& s = form.values.table;
  switch (entry) {
    case kMenuAutoPlay:
      StartAutoPlayFromMenu(form);
      break;
    case kMenuSkip:
      // Stops the voice but leaves the auto-play speed as it is.
      StartSkip(form, shell::kSkipOn, SkipStart::kStopVoice);
      break;
    case kMenuBacklog:
      text::OpenBacklog(form);
      break;
    case kMenuWindowOff:
      form.WindowOffView();
      break;
    case kMenuReplayVoice:
      sound::ReplayVoice(form);
      break;
    case kMenuQuickLoad:
      // Loading would throw away the present position, so it goes through a question first; the
      // quick save below runs at once.
      AskConfirmation(form, shell::kConfirmQuickLoad);
      break;
    case kMenuQuickSave:
      persist::QuickSave(form);
      break;
    case kMenuLoad:
      sound::PlayCue(form, "SSE06");
      persist::OpenLoadDialog(form);
      break;
    case kMenuSave:
      sound::PlayCue(form, "SSE05");
      persist::OpenSaveDialog(form);
      break;
    case kMenuToggleButtons:
      // Swaps 0 and 1, and relies on the value being one of the two: a 2 would become -1.
      s.S(sys::kQuickButtonsHidden) = 1 - s.S(sys::kQuickButtonsHidden);
      RedrawQuickButtons(form);
      break;
    case kMenuSettings:
      OpenSettings(form);
      break;
    case kMenuScenePreference:
      ShowScenePreferences(form);
      break;
    case kMenuTitle:
    case kPanelTitle:
      AskConfirmation(form, shell::kConfirmReturnToTitle);
      break;
    case kMenuQuit:
    case kPanelQuit:
      form.Close();
      break;
    case kPanelSceneSkip:
      // Voice and looping effect are silenced before the scene is left, so neither runs on into
      // what follows.
      sound::StopVoice(form);
      sound::StopLoopingEffect(form);
      modes::SkipReplayedScene(form);
      break;
    case kPanelEndRecollection:
      sound::StopVoice(form);
      sound::StopLoopingEffect(form);
      modes::EndReplay(form);
      break;
    default:
      break;
  }
}

}  // namespace vrd::ui
