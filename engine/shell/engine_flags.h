// The flags and counters the two heartbeats read and the other subsystems set.
#pragma once

#include <cstdint>

namespace vrd::shell {

enum RunModeValue : std::int32_t {
  kModeScript = 0,
  kModeTextHidden = 1,
  kModeRoll = 3,
  kModeMap = 4,
  kModeScrollRoll = 5,
  kModeViewer = 6,
  kModeScroll = 7,
  kModeRecollection = 8,
  kModeBacklog = 9,
  kModeYaki = 10,
};

// The click wait pending (`wait_kind`).
enum WaitKindValue : std::int32_t {
  kWaitNone = 0,
  kWaitPage = 1,           // the page ends: a new page starts when the wait passes
  kWaitLine = 2,           // the text goes on where it stopped
  kWaitPageKeepVoice = 4,  // a page wait whose click does not cut the voice
  kWaitPageNoMarker = 5,   // a page wait without the animated marker
};

// Whether passing this wait starts a new text page.
constexpr bool WaitEndsPage(std::int32_t kind) {
  return kind == kWaitPage || kind == kWaitPageKeepVoice || kind == kWaitPageNoMarker;
}

// Message skip (`skip_state`): the skip mode setting adds to kSkipOn.
enum SkipStateValue : std::int32_t {
  kSkipOff = 0,
  kSkipOn = 1,
  kSkipFast = 3,  // picture commands only note names; nothing is drawn
};

// The choice being awaited (`choice_wait`).
enum ChoiceWaitValue : std::int32_t {
  kChoiceNone = 0,
  kChoiceCaptionList = 1,     // caption list over the message window
  kChoiceFullScreenText = 2,  // captions in the full-screen text
  kChoiceAreas = 4,           // clickable areas of a picture
  kChoiceTree = 6,            // the scenario tree
};

// What a click or close request asks of the running effect (`abort_request`).
enum AbortRequestValue : std::int32_t {
  kAbortNone = 0,
  kAbortCutShort = 1,
  kAbortAskQuit = 2,  // cut short, then ask the quit question after the picture command
};

// The confirmation question on screen (`confirm_pending`).
enum ConfirmKindValue : std::int32_t {
  kConfirmNone = 0,
  kConfirmQuickLoad = 1,      // "はい" loads the quick-save slot
  kConfirmReturnToTitle = 3,  // "はい" goes back to the title script
};

// How the window takes the screen (`screen_mode` asked for, `full_screen_active` in force).
enum ScreenModeValue : std::int32_t {
  kScreenWindowed = 0,
  kScreenFull = 1,
  kScreenBorderless = 2,
};

struct EngineFlags {
  std::int32_t run_mode = kModeScript;
  std::uint8_t start_pending = 0;
  std::uint8_t fatal_stop = 0;
  std::uint8_t modal_busy = 0;
  std::uint8_t effect_busy = 0;
  std::uint8_t backlog_open = 0;
  std::int32_t confirm_pending = kConfirmNone;
  std::int32_t choice_wait = kChoiceNone;
  std::int32_t wait_kind = kWaitNone;
  std::int32_t text_delay_ticks = 0;
  std::int32_t auto_wait = 0;
  std::int32_t sleep_ticks = 0;  // -1: until the next click
  std::uint8_t voice_wait = 0;
  std::int32_t click_guard = 0;
  std::int32_t skip_state = kSkipOff;
  std::uint8_t text_window_shown = 0;
  std::int32_t abort_request = kAbortNone;
  std::int32_t full_screen_active = kScreenWindowed;
  std::uint32_t timer_ticks = 0;  // Timer1 firings so far; the click-wait marker reads it
  bool sound_output_present = false;
  int screen_mode = kScreenWindowed;  // the mode in force for this run
};

}  // namespace vrd::shell
