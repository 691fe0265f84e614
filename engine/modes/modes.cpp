/*
 * Gives the modes one set of entry points for start-up, timers, mouse input and script commands.
 * Nearly all of them forward to the function that does the work; the few with logic of their own
 * raise the credits' flags or choose by replay_origin. InitMap has to run before CommandMap,
 * because without a definition no map is found.
 */
#include "engine/modes/modes.h"

#include "engine/script/commands.h"
#include "engine/shell/tform1.h"
#include "engine/ui/ui.h"

namespace vrd::modes {

// Filled in with the extra modes.
void InitGallery(TForm1& form) {
  LoadGalleryList(form);
}
void MarkGallerySeen(TForm1& form, std::string_view upper_name) {
  MarkPictureSeen(form, upper_name);
}
void InitScenarioTree(TForm1& form) {
  LoadScenarioTrees(form);
}
void InitRecollection(TForm1& form) {
  LoadRecollectionList(form);
}
void InitMap(TForm1& form) {
  LoadMapDefinition(form);
}
void NoteScriptLoaded(TForm1& form, std::string_view upper_name) {
  NoteSceneLoaded(form, upper_name);
}
// The map needs no timer work: it is redrawn only when shown, when the hovered location changes
// and when a choice is made.
void MapTick(TForm1& /*form*/) {}
void ViewerTick(TForm1& form) {
  GalleryTick(form);
}
// The meter counts its duration in calls of 55 ms each, so calling this at another rate changes
// how long it stays open.
void JealousyTimerTick(TForm1& form) {
  JealousyTick(form);
}
void HoldEndRoll(TForm1& form, bool hold) {
  form.modes.credits.paused = hold;
}
// Raises the flag without any condition, unlike StopScrollingRoll and EndRollClick, which check
// first.
void StopEndRoll(TForm1& form) {
  form.modes.credits.ended = true;
}
// Asked after every close question; only a confirmed quit ends the list.
void StopScrollingRoll(TForm1& form) {
  if (form.flags.abort_request == shell::kAbortCutShort) form.modes.credits.ended = true;
}
void ReturnToViewer(TForm1& form) {
  ReturnFromGalleryScene(form);
}
void ReturnToRecollection(TForm1& form) {
  NextRecollectionScene(form, /*skipped=*/false);
}
// A credit script runs to its end; the scrolling list may be cut short once
// the game has been completed.
void EndRollClick(TForm1& form, bool /*right_button*/) {
  if (form.flags.run_mode == shell::kModeScrollRoll &&
      form.values.e_flags.Test(kGameCompletedFlag)) {
    form.modes.credits.ended = true;
  }
}
// The click's position is not used: the choice is the location MapHover found last. With nothing
// hovered, as just after the map is shown, the click is ignored.
void MapClick(TForm1& form, bool /*right_button*/, int /*x*/, int /*y*/) {
  ChooseOnMap(form);
}
void ViewerClick(TForm1& form, bool right_button, int x, int y) {
  GalleryClick(form, right_button, x, y);
}
void RecollectionClick(TForm1& form, bool right_button, int x, int y) {
  RecollectionClickAt(form, right_button, x, y);
}
void EndJealousyMap(TForm1& form) {
  CloseJealousyMeter(form);
}
void MapHover(TForm1& form, int x, int y) {
  HoverMap(form, x, y);
}
void ViewerHover(TForm1& form, int x, int y) {
  GalleryHover(form, x, y);
}
void RecollectionHover(TForm1& form, int x, int y) {
  RecollectionHoverAt(form, x, y);
}
void TreeHover(TForm1& form, int x, int y) {
  HoverTree(form, x, y);
}
void CommandSeltree(TForm1& form, std::string_view arguments) {
  ShowTree(form, script::ParseCommandNumber(arguments));
}
// The argument is the map's name as text; it is matched without regard to ASCII case against the
// definition's headers.
void CommandMap(TForm1& form, std::string_view arguments) {
  ShowMap(form, arguments);
}
void CommandRoll(TForm1& form, std::string_view arguments) {
  RunCreditScript(form, arguments);
}
void CommandViewer(TForm1& form, std::string_view arguments) {
  OpenViewer(form, arguments);
}
void CommandScrollRoll(TForm1& form) {
  RunScrollingCredits(form);
}
void CommandRecollection(TForm1& form) {
  EnterRecollection(form);
}
// The duration is in milliseconds. The call is ignored unless a script is running and nothing
// modal is in progress.
void CommandYaki(TForm1& form, int duration) {
  OpenJealousyMeter(form, duration);
}

// Only a recollection has a next scene to skip to; in a gallery replay or ordinary play this does
// nothing.
void SkipReplayedScene(TForm1& form) {
  if (form.script.replay_origin == kReplayFromRecollection) NextRecollectionScene(form, true);
}

// The origin recorded by StartReplayScript decides which mode takes over again; with kReplayNone
// nothing happens.
void EndReplay(TForm1& form) {
  switch (form.script.replay_origin) {
    case kReplayFromGallery:
      ReturnFromGalleryScene(form);
      break;
    case kReplayFromRecollection:
      EndRecollectionReplay(form);
      break;
    default:
      break;
  }
}

}  // namespace vrd::modes
