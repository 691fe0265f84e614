#include "platform/platform.h"

#include "platform/text_codec.h"

namespace vrd::platform {

void Platform::ProcessMessages() {
  PumpInput();
  FireDueTimer();
}

void Platform::Speak(std::string_view text, bool interrupt) {
  Speech().Say(Cp932ToUtf8Lossy(text), interrupt);
}

void Platform::OfferClipboardText(std::string_view text) {
  SetClipboardUtf8(Cp932ToUtf8Lossy(text));
}

void Platform::FireDueTimer() {
  const std::uint32_t now = TickCount();
  if (!timer_started_) {
    timer_started_ = true;
    timer_due_ = now + kTimerPeriodMs;
    return;
  }
  // Signed difference so the comparison survives the tick count wrapping.
  if (static_cast<std::int32_t>(now - timer_due_) < 0) return;
  // Like a window timer, periods missed while the loop was busy fold into one
  // firing; the next one is due a full period after the last scheduled time
  // that has passed, so the cadence stays on the 55 ms grid.
  const std::uint32_t behind = now - timer_due_;
  timer_due_ += (behind / kTimerPeriodMs + 1) * kTimerPeriodMs;
  if (sink_ != nullptr) sink_->Timer1Timer();
}

}  // namespace vrd::platform
