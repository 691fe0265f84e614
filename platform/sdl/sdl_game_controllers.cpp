// Game controllers: opened as they are plugged in, closed as they go, and
// their buttons and left stick passed to the engine as pad presses. Menus
// and message boxes read the controller themselves, dialogs through ImGui.
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/sdl/sdl_key_map.h"
#include "platform/sdl/sdl_platform_impl.h"

namespace vrd::platform {
namespace {

// The stick counts as pushed past this much of its travel (of 32767), and
// as back in the middle below the second mark, so a stick that rests near
// the edge does not flutter.
constexpr int kStickPushed = 16000;
constexpr int kStickReleased = 8000;

// -1, 0 or 1: where the stick's axis stands now, given where it stood.
int StickDirection(Sint16 value, int was) {
  const int travel = std::abs(static_cast<int>(value));
  if (travel >= kStickPushed) return value < 0 ? -1 : 1;
  if (travel < kStickReleased) return 0;
  return was;
}

}  // namespace

void SdlPlatform::OpenGameControllers() {
  // SDL keeps a controller's input from a window without the focus, as a
  // player's hands on it are meant for whatever has the focus. A virtual
  // one is driven by this very program, which need not have it.
  if (!options_.virtual_pad_presses.empty()) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  }
  controller_subsystem_ = std::make_unique<SdlSubsystem>(SDL_INIT_GAMECONTROLLER);
  // Those plugged in already are announced like new ones, by the first
  // events, and opened then.
  if (options_.virtual_pad_presses.empty()) return;
  virtual_pad_ = std::make_unique<VirtualController>();
  virtual_pad_opened_ = SDL_GetTicks();
}

void SdlPlatform::DriveVirtualController() {
  // Long enough for a frame of a dialog to see the button held.
  constexpr std::uint32_t kHoldMs = 100;
  if (!virtual_pad_) return;
  const std::uint32_t now = SDL_GetTicks();
  if (held_virtual_button_) {
    if (now - virtual_hold_since_ < kHoldMs) return;
    virtual_pad_->SetButton(*held_virtual_button_, false);
    held_virtual_button_.reset();
    return;
  }
  const auto& presses = options_.virtual_pad_presses;
  if (next_virtual_press_ >= presses.size()) return;
  const auto& [at_ms, button] = presses[next_virtual_press_];
  if (now - virtual_pad_opened_ < at_ms) return;
  ++next_virtual_press_;
  virtual_pad_->SetButton(button, true);
  held_virtual_button_ = button;
  virtual_hold_since_ = now;
}

void SdlPlatform::SetGameControllers(bool on) {
  game_controllers_on_ = on;
  stick_ = {};
}

bool SdlPlatform::HandleControllerEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (GameControllerPtr controller{SDL_GameControllerOpen(event.cdevice.which)}) {
        controllers_.push_back(std::move(controller));
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      std::erase_if(controllers_, [&event](const GameControllerPtr& controller) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.get())) ==
               event.cdevice.which;
      });
      stick_ = {};
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERAXISMOTION:
      break;
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEREMAPPED:
      return true;
    default:
      return false;
  }
  if (!game_controllers_on_) return true;
  if (!message_boxes_.empty()) {
    if (event.type == SDL_CONTROLLERBUTTONDOWN) AnswerMessageBoxFromPad(event.cbutton.button);
    return true;
  }
  if (!modals_.empty()) {
    RequestUiFrames();
    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
      if (const std::optional<PadButton> button = PadButtonFromSdl(event.cbutton.button)) {
        PadToTopModal(*button);
      }
    }
    return true;
  }
  EventSink* sink = Sink();
  if (sink == nullptr) return true;
  if (event.type == SDL_CONTROLLERBUTTONDOWN) {
    if (const std::optional<PadButton> button = PadButtonFromSdl(event.cbutton.button)) {
      sink->PadButtonDown(*button);
    }
    return true;
  }
  const bool across = event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
  if (!across && event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return true;
  int& was = across ? stick_.x : stick_.y;
  const int now = StickDirection(event.caxis.value, was);
  if (now == was) return true;
  was = now;
  if (now == 0) return true;
  // Stick values grow to the right and downwards.
  if (across) {
    sink->PadButtonDown(now < 0 ? PadButton::Left : PadButton::Right);
  } else {
    sink->PadButtonDown(now < 0 ? PadButton::Up : PadButton::Down);
  }
  return true;
}

bool SdlPlatform::AnyControllerButtonHeld() const {
  for (const GameControllerPtr& controller : controllers_) {
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
      if (SDL_GameControllerGetButton(controller.get(),
                                      static_cast<SDL_GameControllerButton>(button)) != 0) {
        return true;
      }
    }
  }
  return false;
}

void SdlPlatform::MovePointer(int x, int y) {
  const WindowPoint at = PlayAreaToWindow(WindowLayout(), x, y);
  pointer_ = SDL_Point{at.x, at.y};
  pointer_region_ = PointerRegion::PlayArea;
  SDL_WarpMouseInWindow(window_.get(), at.x, at.y);
}

}  // namespace vrd::platform
