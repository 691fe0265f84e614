// The system values S000-S199 the engine itself reads and writes, by name,
// with the codes some of them hold. Scripts see the same numbers (S026 is
// `ValueTable::S(sys::kAutoSpeed)`), and saved games carry them all, so a
// number here never changes.
#pragma once

#include <cstdint>

namespace vrd::sys {

// --- Game state and saving ---------------------------------------------------

// What the player may do from here; GameStateValue. The strip buttons, the
// quick buttons and the save/load keys follow it.
inline constexpr int kGameState = 0;
// 0 while the player names are the defaults, 1 once they differ; picks the
// voice variants and the default branch of "cjmp".
inline constexpr int kNamesChanged = 6;
// Set to 1 when a click ended an interruptible animation; the engine never
// clears it.
inline constexpr int kAnimationCutShort = 40;
// Script offset set by "backto": a save made while the next choice waits
// resumes there instead of at the choice (0: none).
inline constexpr int kReturnPoint = 10;
// 0 disables the save button whatever the game state allows.
inline constexpr int kSaveAllowed = 28;
// Cleared at start-up once the name slots are filled; only scripts give it a meaning.
inline constexpr int kStartupScratch = 31;
// Completed games, as kept in the settings.
inline constexpr int kClearCount = 100;

enum GameStateValue : std::int32_t {
  kStateInPlay = 0,
  kStateSaveBarred = 1,      // loading still allowed
  kStateSaveLoadBarred = 2,  // neither saving nor loading
  kStateTitle = 3,           // on the title: neither saving nor loading
};

// --- Music -------------------------------------------------------------------

inline constexpr int kMusicRequested = 3;  // the track the script asked for (negative as 0)
inline constexpr int kMusicPlaying = 5;    // the track playing, 0 for none

// --- Screen composition ------------------------------------------------------

// Background darkness under full-screen text: scaled by this x 16 / 256 (0-16).
inline constexpr int kFullTextDarkness = 8;
// How a full-screen-text redraw treats the page; FullTextRedrawValue.
inline constexpr int kFullTextRedraw = 9;
// Colour filter over the composed layers; ColourFilterValue.
inline constexpr int kColourFilter = 11;
// 1 mirrors the centre slot's picture when it is loaded.
inline constexpr int kCentreMirror = 12;
// Level of the darkening filter: each byte becomes byte x level / 16 (0-16).
inline constexpr int kFilterLevel = 13;
// 1 when "partsload" put a second sheet into the work buffer; a clickable
// area then restores its highlight from there.
inline constexpr int kSecondPartsSheet = 15;
// Steps of the dithered fade; outside 1-128 it takes 16.
inline constexpr int kDitherFadeSteps = 16;
// Set to 1 when a transition was cut short by a click.
inline constexpr int kTransitionCutShort = 19;
inline constexpr int kLeftSlotX = 20;         // centre x of the left standing picture
inline constexpr int kRightSlotX = 21;        // centre x of the right standing picture
inline constexpr int kLayerFlags = 23;        // which slots are composed: render::kLayer*
inline constexpr int kCentreSlotOffset = 32;  // centre picture's offset from the screen centre

enum FullTextRedrawValue : std::int32_t {
  kRedrawClearThenDarken = 0,  // clear the text page, then darken the background
  kRedrawDarkenThenText = 1,   // darken the background, then draw the text again
  // any other value leaves the display buffer untouched
};

enum ColourFilterValue : std::int32_t {
  kFilterNone = 0,
  kFilterDarken = 1,  // by kFilterLevel
  kFilterSepia = 2,
  kFilterGrey = 3,
};

// --- Text --------------------------------------------------------------------

// Auto-play speed, 1 (fast) to 10 (slow); 0 while auto play is off.
inline constexpr int kAutoSpeed = 26;
// The speed auto play resumes with while it is off.
inline constexpr int kRememberedAutoSpeed = 27;
// 1: full-screen text layout; 0: the message window at the bottom.
inline constexpr int kFullScreenText = 150;
// The settings "DatePanel" and "TXWStyle" (the message window's style), read
// at start-up for the scripts.
inline constexpr int kDatePanel = 50;
inline constexpr int kWindowStyle = 51;

inline constexpr int kFastestAutoSpeed = 1;
inline constexpr int kSlowestAutoSpeed = 10;

// The speed auto play is timed with. Scripts may store anything in S026; a
// value slower than the slowest the speed bar offers would hold each step and
// each automatic advance for minutes or years (and make the wait's divisor
// zero or negative), so it is timed as the slowest. Values below the fastest
// are kept: they only shorten the waits, which the timing keeps at zero or more.
constexpr std::int32_t TimedAutoSpeed(std::int32_t speed) {
  return speed < kSlowestAutoSpeed ? speed : kSlowestAutoSpeed;
}

// --- Quick buttons (QuickButtonState each) ------------------------------------

inline constexpr int kSkipButton = 60;
inline constexpr int kAutoButton = 61;
inline constexpr int kQuickSaveButton = 63;
inline constexpr int kQuickLoadButton = 64;
inline constexpr int kBacklogButton = 65;

enum QuickButtonState : std::int32_t {
  kButtonNormal = 0,
  kButtonLit = 1,    // highlighted (1 or 2)
  kButtonInert = 3,  // 3-7: drawn plain and never highlighted
  // bit value 8 hides the button
};

// --- Choice record -----------------------------------------------------------

inline constexpr int kChoiceRecordState = 151;  // ChoiceRecordValue
inline constexpr int kRecordedChoices = 152;    // how many choices the record holds
inline constexpr int kReplayPosition = 153;     // the next recorded choice to replay

enum ChoiceRecordValue : std::int32_t {
  kRecordOff = 0,
  kRecording = 1,
  kReplaying = 2,
};

}  // namespace vrd::sys
