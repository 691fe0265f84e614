// Moving the window for shakes and effects: by offsets from where it stood
// when the mover was made. In full screen the window cannot move, so the
// picture moves inside the screen instead, with black where it uncovers the
// edge.
#pragma once

#include "engine/render/picture.h"
#include "platform/platform.h"

namespace vrd {
class TForm1;
}

namespace vrd::render {

class WindowMover {
 public:
  explicit WindowMover(TForm1& form);

  // Moves, then shows the picture as it now stands.
  void MoveBy(int left, int top);
  // Back where it started.
  void Restore();

 private:
  TForm1& form_;
  const platform::WindowRect start_;
  const bool full_screen_;
  Picture shifted_;
};

}  // namespace vrd::render
