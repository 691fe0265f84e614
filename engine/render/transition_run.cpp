/*
 * Gives transition routines their drawing, timing and abort handling on top of the form. Copy
 * changes only the `pb` picture, so a routine draws any number of rectangles and then calls Flush
 * to show them together. Between frames it waits by deadline or by pacing and asks CutShort
 * whether to stop.
 */
#include "engine/render/transition_run.h"

#include <algorithm>
#include <cstring>

#include "engine/render/pacing.h"
#include "engine/shell/tform1.h"

namespace vrd::render {

TransitionRun::TransitionRun(TForm1& form) : form_(form), screen_(form.screen) {}

shell::EngineRandom& TransitionRun::random() {
  return form_.random;
}

int TransitionRun::SystemValue(int n) const {
  return form_.values.table.S(n);
}

void TransitionRun::Copy(const Picture& from, int x, int y, int width, int height, int to_x,
                         int to_y) {
  Picture& window = screen_.pb;
  // Clip against the source, then the window, moving both corners together.
  auto clip = [](int& from_start, int& to_start, int& length, int from_size, int to_size) {
    // Cutting one start moves the other by the same amount: a source start of -10 with length 100
    // and target 0 becomes source 0, target 10, length 90.
    if (from_start < 0) {
      length += from_start;
      to_start -= from_start;
      from_start = 0;
    }
    if (to_start < 0) {
      length += to_start;
      from_start -= to_start;
      to_start = 0;
    }
    length = std::min({length, from_size - from_start, to_size - to_start});
  };
  clip(x, to_x, width, from.width, window.width);
  clip(y, to_y, height, from.height, window.height);
  // This must precede the cast below, where a negative width would turn into a huge byte count.
  if (width <= 0 || height <= 0) return;
  const std::size_t bytes = 3 * static_cast<std::size_t>(width);
  for (int row = 0; row < height; ++row) {
    std::memcpy(window.Row(to_y + row) + 3 * static_cast<std::size_t>(to_x),
                from.Row(y + row) + 3 * static_cast<std::size_t>(x), bytes);
  }
}

void TransitionRun::ShowWhole(const Picture& picture) {
  Copy(picture, 0, 0, picture.width, picture.height, 0, 0);
  Flush();
}

void TransitionRun::Flush() {
  PresentPB(form_);
}

bool TransitionRun::AbortRequested() const {
  return form_.flags.abort_request != shell::kAbortNone;
}

// The abort request stays set, so later calls return true as well until RunTransition resets it
// for the next run.
bool TransitionRun::CutShort() {
  if (!AbortRequested()) return false;
  ShowWhole(new_frame());
  form_.values.table.S(sys::kTransitionCutShort) = 1;
  return true;
}

std::uint32_t TransitionRun::Deadline(std::uint32_t frame_ms) {
  return form_.platform.TickCount() + frame_ms;
}

void TransitionRun::WaitUntil(std::uint32_t deadline) {
  // The namespace qualifier is needed because the member of the same name hides the free function.
  render::WaitUntil(form_, deadline);
}

void TransitionRun::StartPacing() {
  render::StartPacing(form_);
}

int TransitionRun::PaceFrame(std::uint32_t period_ms) {
  return render::PaceFrame(form_, period_ms);
}

void TransitionRun::Sleep(std::uint32_t ms) {
  form_.platform.Sleep(ms);
}

void TransitionRun::ProcessMessages() {
  form_.platform.ProcessMessages();
}

}  // namespace vrd::render
