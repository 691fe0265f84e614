// A game controller of SDL's own making: a virtual joystick with every
// controller button and axis, plugged in while the object lives, so the
// platform sees it come, act and go as a real one. For tests and for trying
// the controller on a machine that has none (--virtual-pad).
#pragma once

#include <memory>

#include "platform/input.h"

namespace vrd::platform {

class VirtualController {
 public:
  VirtualController();
  ~VirtualController();
  VirtualController(const VirtualController&) = delete;
  VirtualController& operator=(const VirtualController&) = delete;

  // False when SDL could not make it.
  bool ok() const;
  // Holds or lets go of a button; whoever reads the controllers sees it at
  // their next pass over SDL's events.
  bool SetButton(PadButton button, bool pressed);
  // The left stick, from -32768 (left, up) to 32767 (right, down).
  bool SetStick(int x, int y);

 private:
  struct Device;
  std::unique_ptr<Device> device_;
};

}  // namespace vrd::platform
