// Automatic saves: at every choice and when the game closes, the running game
// is saved into the oldest of a few files of its own, so a crash, a kill or a
// closed lid loses little. They are whole saved games, loaded like any slot
// (as slot numbers kFirstAutoSlot..), and never touch the player's slots nor
// the remembered last saved slot.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/persist/slot_codec.h"

namespace vrd {
class TForm1;
}

namespace vrd::persist {

// An automatic save on disk. Each one carries its running number in its
// comment ("オート 12"), so the newest is known without trusting file times.
struct AutoSlotInfo {
  int slot = 0;      // kFirstAutoSlot..kLastAutoSlot
  int sequence = 0;  // 0 for a file without a number: the oldest
  SlotSummary summary;
};
// The automatic saves that exist, newest first.
std::vector<AutoSlotInfo> ListAutoSlots(const TForm1& form);

// The comment an automatic save carries (CP932), and its number back.
std::string AutoComment(int sequence);
int AutoSequence(std::string_view comment);

// Saves into the oldest automatic slot (a missing one first) when the
// settings allow it ("AutoSave") and the player could save here: in play, on
// the script, not inside a dialog. A failure is told once in the log, never
// in a box: play goes on.
bool AutoSave(TForm1& form);

// Unclean ends. The marker file is written when play starts in a window and
// removed when the program ends as it should (closing, SIGTERM, logout); one
// left behind means the last run crashed or was killed.
// Writes the marker; returns whether one was already there.
bool MarkRunStarted(const TForm1& form);
void MarkRunEnded(const TForm1& form);
// After an unclean end: asks whether to go on from the newest automatic save
// and loads it on yes. Returns the slot loaded, if any.
std::optional<int> OfferToContinue(TForm1& form);

}  // namespace vrd::persist
