// The pacing routines every timed drawing loop uses. They pump window
// messages while they wait, so input and the timer keep running.
#pragma once

#include <cstdint>

namespace vrd {
class TForm1;
}

namespace vrd::render {

// Remembers the current time as the pacing base.
void StartPacing(TForm1& form);

// Waits for the next multiple of `period_ms` after the base and returns how
// many periods have gone by (at least 1). Loops advance by that many steps, so
// an effect keeps its length on a slow machine. A period of 0 counts as 1 ms.
int PaceFrame(TForm1& form, std::uint32_t period_ms);

// Sleeps until the tick count reaches `deadline` (no sleep when it has
// passed), then processes pending messages.
void WaitUntil(TForm1& form, std::uint32_t deadline);
// WaitUntil `ms` from now.
void WaitFor(TForm1& form, std::uint32_t ms);

}  // namespace vrd::render
