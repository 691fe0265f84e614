/*
 * The nested Device does all the plugging and unplugging: its constructor attaches a virtual
 * joystick and opens it, its destructor closes and detaches it. The open joystick pointer doubles
 * as the success flag, which ok() reports and both setters test before they touch SDL.
 */
#include "platform/sdl/virtual_controller.h"

#include <SDL.h>

#include <algorithm>

#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_key_map.h"

namespace vrd::platform {
namespace {

// Clamping comes before the narrowing cast: 40000 becomes 32767, where the bare cast would wrap it
// to -25536.
Sint16 AxisValue(int value) {
  return static_cast<Sint16>(std::clamp(value, SDL_JOYSTICK_AXIS_MIN, SDL_JOYSTICK_AXIS_MAX));
}

}  // namespace

struct VirtualController::Device {
  // Declared first, so it is set up before the constructor body runs and destroyed only after the
  // destructor body has finished with the joystick.
  SdlSubsystem joysticks{SDL_INIT_JOYSTICK};
  SDL_Joystick* joystick = nullptr;
  SDL_JoystickID instance = -1;

  Device() {
    if (!joysticks.ok()) return;
    SDL_VirtualJoystickDesc description{};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Every button and axis in SDL's own order, so SDL maps it as a
    // controller by itself.
    description.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1u;
    // One bit per axis: SDL2's six axes give (1 << 6) - 1 = 63.
    description.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1u;
    description.name = "vrd virtual controller";
    const int index = SDL_JoystickAttachVirtualEx(&description);
    if (index < 0) return;
    joystick = SDL_JoystickOpen(index);
    if (joystick != nullptr) instance = SDL_JoystickInstanceID(joystick);
  }

  ~Device() {
    if (joystick == nullptr) return;
    // Closing gives up only the handle; the device stays plugged in until it is detached below.
    SDL_JoystickClose(joystick);
    // Device indexes shift as devices come and go: it is found again by its instance.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      if (SDL_JoystickGetDeviceInstanceID(index) == instance) {
        SDL_JoystickDetachVirtual(index);
        break;
      }
    }
  }
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;
};

VirtualController::VirtualController() : device_(std::make_unique<Device>()) {}
// Defaulted here because unique_ptr can delete Device only where the type is complete.
VirtualController::~VirtualController() = default;

bool VirtualController::ok() const {
  return device_->joystick != nullptr;
}

bool VirtualController::SetButton(PadButton button, bool pressed) {
  return ok() && SDL_JoystickSetVirtualButton(device_->joystick, SdlButtonOf(button),
                                              pressed ? SDL_PRESSED : SDL_RELEASED) == 0;
}

// True needs both axes accepted. X goes first, and Y is not tried if X fails.
bool VirtualController::SetStick(int x, int y) {
  return ok() &&
         SDL_JoystickSetVirtualAxis(device_->joystick, SDL_CONTROLLER_AXIS_LEFTX, AxisValue(x)) ==
             0 &&
         SDL_JoystickSetVirtualAxis(device_->joystick, SDL_CONTROLLER_AXIS_LEFTY, AxisValue(y)) ==
             0;
}

}  // namespace vrd::platform
