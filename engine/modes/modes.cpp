#include "engine/modes/modes.h"

#include "engine/shell/tform1.h"

namespace vrd::modes {

// Filled in with the extra modes.
void InitGallery(TForm1& /*form*/) {}
void MarkGallerySeen(TForm1& /*form*/, std::string_view /*upper_name*/) {}
void InitScenarioTree(TForm1& /*form*/) {}
void InitRecollection(TForm1& /*form*/) {}
void InitMap(TForm1& /*form*/) {}
void NoteScriptLoaded(TForm1& /*form*/, std::string_view /*upper_name*/) {}
void MapTick(TForm1& /*form*/) {}
void ViewerTick(TForm1& /*form*/) {}
void JealousyTimerTick(TForm1& /*form*/) {}
void HoldEndRoll(TForm1& /*form*/, bool /*hold*/) {}
void StopEndRoll(TForm1& /*form*/) {}
void StopScrollingRoll(TForm1& /*form*/) {}
void ReturnToViewer(TForm1& /*form*/) {}
void ReturnToRecollection(TForm1& /*form*/) {}
void EndRollClick(TForm1& /*form*/, bool /*right_button*/) {}
void MapClick(TForm1& /*form*/, bool /*right_button*/, int /*x*/, int /*y*/) {}
void ViewerClick(TForm1& /*form*/, bool /*right_button*/, int /*x*/, int /*y*/) {}
void RecollectionClick(TForm1& /*form*/, bool /*right_button*/, int /*x*/, int /*y*/) {}
void EndJealousyMap(TForm1& /*form*/) {}
void MapHover(TForm1& /*form*/, int /*x*/, int /*y*/) {}
void ViewerHover(TForm1& /*form*/, int /*x*/, int /*y*/) {}
void RecollectionHover(TForm1& /*form*/, int /*x*/, int /*y*/) {}
void TreeHover(TForm1& /*form*/, int /*x*/, int /*y*/) {}
void CommandSeltree(TForm1& /*form*/, std::string_view /*arguments*/) {}
void CommandMap(TForm1& /*form*/, std::string_view /*arguments*/) {}
void CommandRoll(TForm1& /*form*/, std::string_view /*arguments*/) {}
void CommandViewer(TForm1& /*form*/, std::string_view /*arguments*/) {}
void CommandScrollRoll(TForm1& /*form*/) {}
void CommandRecollection(TForm1& /*form*/) {}
void CommandYaki(TForm1& /*form*/, int /*level*/) {}

}  // namespace vrd::modes
