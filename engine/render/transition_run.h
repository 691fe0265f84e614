// What every transition loop does with the window: copy rectangles of a
// screen picture onto it, show it, keep time, and notice a click or a close
// request that cuts the run short.
#pragma once

#include <cstdint>

#include "engine/render/picture.h"
#include "engine/render/screen.h"
#include "engine/script/system_values.h"

namespace vrd {
class TForm1;
}
namespace vrd::shell {
class EngineRandom;
}

namespace vrd::render {

class TransitionRun {
 public:
  explicit TransitionRun(TForm1& form);

  const Picture& old_frame() const { return screen_.previous_screen; }
  Picture& old_frame() { return screen_.previous_screen; }
  const Picture& new_frame() const { return screen_.display_buffer; }
  Picture& work() { return screen_.work_buffer; }
  shell::EngineRandom& random();
  int SystemValue(int n) const;  // n: one of sys::k*

  // Copies the rectangle (x, y, width, height) of `from` to (to_x, to_y) of the
  // window, clipped to both pictures.
  void Copy(const Picture& from, int x, int y, int width, int height, int to_x, int to_y);
  // The rectangle of the new frame to the same place on the window.
  void CopyNew(int x, int y, int width, int height) {
    Copy(new_frame(), x, y, width, height, x, y);
  }
  // The whole of `picture` onto the window, shown at once.
  void ShowWhole(const Picture& picture);
  // Shows the window as it is now.
  void Flush();

  // When a click or a close request has come: the new frame is shown, S019
  // is set, and the caller ends its loop.
  bool CutShort();
  bool AbortRequested() const;

  // Deadline frames: the deadline is taken when a frame starts.
  std::uint32_t Deadline(std::uint32_t frame_ms);
  void WaitUntil(std::uint32_t deadline);
  // Paced frames.
  void StartPacing();
  int PaceFrame(std::uint32_t period_ms);
  void Sleep(std::uint32_t ms);
  void ProcessMessages();

  TForm1& form() { return form_; }

 private:
  TForm1& form_;
  Screen& screen_;
};

}  // namespace vrd::render
