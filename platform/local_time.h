// The wall-clock date and time in the player's time zone (what a saved game
// is stamped with); the engine's timing runs on Platform::TickCount instead.
#pragma once

namespace vrd::platform {

struct LocalDateTime {
  int year = 0;
  int month = 0;  // 1-12
  int day = 0;    // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

LocalDateTime LocalNow();

}  // namespace vrd::platform
