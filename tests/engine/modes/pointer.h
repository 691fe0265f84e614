// Moving the pointer before a click, as a player does: the modes act on what
// the last move hovered.
#pragma once

#include <cstdint>

#include "platform/headless/headless_platform.h"

namespace vrd::testing {

inline void SchedulePointerMove(platform::HeadlessPlatform& platform, std::uint32_t at_ms, int x,
                                int y) {
  platform::ScriptedEvent event;
  event.at_ms = at_ms;
  event.kind = platform::ScriptedEvent::Kind::MouseMove;
  event.x = x;
  event.y = y;
  platform.Schedule(event);
}

// A move to (x, y) at `at_ms` and a click there 50 ms later.
inline void ScheduleMoveAndClick(platform::HeadlessPlatform& platform, std::uint32_t at_ms, int x,
                                 int y,
                                 platform::MouseButton button = platform::MouseButton::Left) {
  SchedulePointerMove(platform, at_ms, x, y);
  platform.ScheduleClick(at_ms + 50, x, y, button);
}

}  // namespace vrd::testing
