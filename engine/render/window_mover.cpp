/*
 * Shakes the view by moving the window or, in full screen, presenting a displaced copy of the
 * picture; the constructor fixes which.
 */
#include "engine/render/window_mover.h"

#include "engine/render/picture_copy.h"
#include "engine/render/screen.h"
#include "engine/shell/tform1.h"

namespace vrd::render {

WindowMover::WindowMover(TForm1& form)
    : form_(form),
      start_(form.platform.GetWindowRect()),
      full_screen_(form.flags.full_screen_active == shell::kScreenFull) {}

void WindowMover::MoveBy(int left, int top) {
  if (!full_screen_) {
    // Offsets don't add up: from left 100, MoveBy(5, 0) then MoveBy(-5, 0) gives 105, then 95.
    form_.platform.SetWindowRect(
        {start_.left + left, start_.top + top, start_.width, start_.height});
    PresentPB(form_);
    return;
  }
  const Picture& pb = form_.screen.pb;
  shifted_.Resize(pb.width, pb.height);  // black where the picture uncovers the edge
  // The shift goes into a copy, so Restore need only present pb again.
  CopyWhole(pb, shifted_, left, top);
  form_.platform.Present(shifted_.View());
}

void WindowMover::Restore() {
  if (full_screen_) {
    PresentPB(form_);
  } else {
    form_.platform.SetWindowRect(start_);
  }
}

}  // namespace vrd::render
