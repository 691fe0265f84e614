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

struct EngineFlags {
  std::int32_t run_mode = kModeScript;
  std::uint8_t start_pending = 0;
  std::uint8_t fatal_stop = 0;
  std::uint8_t modal_busy = 0;
  std::uint8_t effect_busy = 0;
  std::uint8_t backlog_open = 0;
  std::int32_t confirm_pending = 0;
  std::int32_t choice_wait = 0;
  std::int32_t wait_kind = 0;
  std::int32_t text_delay_ticks = 0;
  std::int32_t auto_wait = 0;
  std::int32_t sleep_ticks = 0;  // -1: until the next click
  std::uint8_t voice_wait = 0;
  std::int32_t click_guard = 0;
  std::int32_t skip_state = 0;
  std::uint8_t text_window_shown = 0;
  std::int32_t abort_request = 0;  // 1 cut short; 2 cut short and ask the quit question
  std::int32_t full_screen_active = 0;
  std::uint32_t timer_ticks = 0;  // Timer1 firings so far; the click-wait marker reads it
  bool sound_output_present = false;
  int screen_mode = 0;  // the mode in force for this run
};

}  // namespace vrd::shell
