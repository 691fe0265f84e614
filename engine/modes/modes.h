// Recollection, gallery, scenario tree, map and credits: the routines the
// spine calls.
#pragma once

#include <string_view>

namespace vrd {
class TForm1;
}

namespace vrd::modes {

struct ModesState {};

void InitGallery(TForm1& form);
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

}  // namespace vrd::modes
