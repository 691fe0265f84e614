// Recollection, gallery, scenario tree, map and credits: the routines the
// spine calls.
#pragma once

#include <string_view>

#include "engine/modes/end_roll.h"
#include "engine/modes/gallery.h"
#include "engine/modes/map_mode.h"
#include "engine/modes/mode_call.h"
#include "engine/modes/recollection.h"
#include "engine/modes/scenario_tree.h"

namespace vrd {
class TForm1;
}

namespace vrd::modes {

struct ModesState {
  CreditsState credits;
  TreeState tree;
  GalleryState gallery;
  ReplayMenu replay_menu;
  RecollectionState recollection;
  MapState map;
  JealousyState jealousy;
};

void InitGallery(TForm1& form);
// A background shown in play marks its gallery entry as seen.
void MarkGallerySeen(TForm1& form, std::string_view upper_name);
void InitScenarioTree(TForm1& form);
void InitRecollection(TForm1& form);
void InitMap(TForm1& form);
// Every script load reports its (upper-cased) name to the recollection bookkeeping.
void NoteScriptLoaded(TForm1& form, std::string_view upper_name);
void MapTick(TForm1& form);
void ViewerTick(TForm1& form);
void JealousyTimerTick(TForm1& form);
void HoldEndRoll(TForm1& form, bool hold);
void StopEndRoll(TForm1& form);
void StopScrollingRoll(TForm1& form);
// The end of a scene replayed from the picture viewer or from recollection mode.
void ReturnToViewer(TForm1& form);
void ReturnToRecollection(TForm1& form);
// Input in the extra modes; filled in with them.
void EndRollClick(TForm1& form, bool right_button);
void MapClick(TForm1& form, bool right_button, int x, int y);
void ViewerClick(TForm1& form, bool right_button, int x, int y);
void RecollectionClick(TForm1& form, bool right_button, int x, int y);
void EndJealousyMap(TForm1& form);
void MapHover(TForm1& form, int x, int y);
void ViewerHover(TForm1& form, int x, int y);
void RecollectionHover(TForm1& form, int x, int y);
void TreeHover(TForm1& form, int x, int y);

// Script commands that enter the extra modes.
void CommandSeltree(TForm1& form, std::string_view arguments);
void CommandMap(TForm1& form, std::string_view arguments);
void CommandRoll(TForm1& form, std::string_view arguments);
void CommandViewer(TForm1& form, std::string_view arguments);
void CommandScrollRoll(TForm1& form);
void CommandRecollection(TForm1& form);
void CommandYaki(TForm1& form, int duration);

// The pop-up menu items a replay shows: "シーンスキップ" and "回想モード終了".
void SkipReplayedScene(TForm1& form);
void EndReplay(TForm1& form);

}  // namespace vrd::modes
