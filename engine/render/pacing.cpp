/*
 * Times drawing loops against a base tick kept in the screen state, which StartPacing has to set
 * before the first PaceFrame.
 */
#include "engine/render/pacing.h"

#include "engine/shell/tform1.h"

namespace vrd::render {

void StartPacing(TForm1& form) {
  form.screen.pacing_base = form.platform.TickCount();
}

int PaceFrame(TForm1& form, std::uint32_t period_ms) {
  const std::uint32_t period = period_ms == 0 ? 1 : period_ms;
  form.platform.ProcessMessages();
  const std::uint32_t elapsed = form.platform.TickCount() - form.screen.pacing_base;
  // With a period of 20 and 45 ms elapsed, 3 periods count, the sleep lasts 15 ms and the base
  // moves on by 60.
  const std::uint32_t periods = elapsed < period ? 1 : elapsed / period + 1;
  form.platform.Sleep(periods * period - elapsed);
  form.screen.pacing_base += periods * period;
  return static_cast<int>(periods);
}

void WaitUntil(TForm1& form, std::uint32_t deadline) {
  // The signed difference stays right when the tick count wraps round.
  const auto remaining = static_cast<std::int32_t>(deadline - form.platform.TickCount());
  if (remaining > 0) form.platform.Sleep(static_cast<std::uint32_t>(remaining));
  form.platform.ProcessMessages();
}

void WaitFor(TForm1& form, std::uint32_t ms) {
  WaitUntil(form, form.platform.TickCount() + ms);
}

}  // namespace vrd::render
