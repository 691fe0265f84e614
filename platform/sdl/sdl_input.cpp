// Input: SDL's events sorted out and passed to the engine in play-area
// coordinates (see sdl_platform.h for the rules).
#include "platform/sdl/sdl_platform_impl.h"

#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/sdl_key_map.h"

namespace vrd::platform {
namespace {

// Frames drawn only for the widgets (hover, a strip click) are spaced at least
// this far apart, so a moving mouse does not make the engine's loop render flat out.
constexpr std::uint32_t kUiFrameSpacingMs = 15;

std::optional<MouseButton> EngineButton(Uint8 sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
      return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

}  // namespace

void SdlPlatform::PumpInput() {
  DrainEvents();
  const std::uint32_t now = SDL_GetTicks();
  const bool ui_frame_due = ui_frames_pending_ > 0 && now - last_frame_at_ >= kUiFrameSpacingMs;
  if (needs_redraw_ || ui_frame_due) RenderFrame();
  DispatchStripClicks();
  SaveWindowSizeIfDue(/*force=*/false);
}

void SdlPlatform::DrainEvents() {
  DriveVirtualController();
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  TakeEndRequests();
}

void SdlPlatform::TakeEndRequests() {
  switch (signals_->Take()) {
    case EndRequest::Ask:
      RequestClose();
      break;
    case EndRequest::EndNow:
      end_pending_ = true;
      break;
    case EndRequest::None:
      break;
  }
  if (!end_pending_) return;
  if (!message_boxes_.empty() || !modals_.empty()) {
    // The box's or dialog's own caller must see it closed before the engine
    // ends; each one up is closed in turn, innermost first.
    RequestClose();
    return;
  }
  end_pending_ = false;
  if (EventSink* sink = Sink()) sink->CloseWithoutAsking();
}

void SdlPlatform::HandleEvent(const SDL_Event& event) {
  // ImGui sees everything first: it keeps its own button and key state even
  // for input the engine gets.
  ImGui_ImplSDL2_ProcessEvent(&event);
  switch (event.type) {
    case SDL_MOUSEMOTION:
      pointer_ = SDL_Point{event.motion.x, event.motion.y};
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      pointer_ = SDL_Point{event.button.x, event.button.y};
      break;
    default:
      break;
  }
  switch (event.type) {
    case SDL_QUIT:
      RequestClose();
      return;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      return;
    case SDL_SYSWMEVENT:
      // Destroyed from outside: there is no window left to ask in.
      if (x11_ && x11_->ReportsWindowDestroyed(event.syswm.msg)) end_pending_ = true;
      return;
    case SDL_RENDER_TARGETS_RESET:
      needs_redraw_ = true;
      return;
    case SDL_RENDER_DEVICE_RESET:
      // Every texture of the old device is gone; the picture survives in
      // play_pixels_ and the font is rebuilt by the backend.
      ImGui_ImplSDLRenderer_DestroyDeviceObjects();
      CreateTextures();
      needs_redraw_ = true;
      return;
    default:
      break;
  }
  if (HandleControllerEvent(event)) return;
  if (!message_boxes_.empty()) {
    HandleMessageBoxInput(event);
    return;
  }
  if (!modals_.empty()) {
    HandleModalInput(event);
    return;
  }
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      DispatchMouseButton(event.button);
      break;
    case SDL_MOUSEMOTION:
      DispatchMouseMotion(event.motion);
      break;
    case SDL_MOUSEWHEEL:
      DispatchMouseWheel(event.wheel);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      DispatchKey(event.key);
      break;
    case SDL_TEXTINPUT:
      DispatchText(event.text);
      break;
    default:
      break;
  }
}

void SdlPlatform::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      RequestClose();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      NoteWindowGeometry();
      needs_redraw_ = true;
      break;
    case SDL_WINDOWEVENT_MOVED:
      NoteWindowGeometry();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      needs_redraw_ = true;
      break;
    case SDL_WINDOWEVENT_LEAVE:
      pointer_.reset();
      pointer_region_ = PointerRegion::Outside;
      RequestUiFrames();
      break;
    default:
      break;
  }
}

void SdlPlatform::RequestClose() {
  if (!message_boxes_.empty()) {
    MessageBoxState& box = *message_boxes_.back();
    if (!box.answer) box.answer = CancelAnswer(box.buttons);
    return;
  }
  if (!modals_.empty()) {
    CloseTopModal();
    return;
  }
  if (EventSink* sink = Sink()) sink->CloseRequested();
}

CanvasLayout SdlPlatform::WindowLayout() const {
  CanvasLayout layout;
  SDL_GetWindowSize(window_.get(), &layout.window_width, &layout.window_height);
  layout.strip_visible = strip_visible_;
  layout.integer_scaling = options_.integer_scaling || scaling_.whole_factors;
  layout.strip_over_play_area = screen_mode_ != ScreenMode::Window;
  return layout;
}

ShiftState SdlPlatform::Shift(Uint16 modifiers) const {
  ShiftState shift;
  shift.shift = (modifiers & KMOD_SHIFT) != 0;
  shift.ctrl = (modifiers & KMOD_CTRL) != 0;
  shift.alt = (modifiers & KMOD_ALT) != 0;
  shift.left = (held_buttons_ & SDL_BUTTON_LMASK) != 0;
  shift.right = (held_buttons_ & SDL_BUTTON_RMASK) != 0;
  shift.middle = (held_buttons_ & SDL_BUTTON_MMASK) != 0;
  return shift;
}

void SdlPlatform::DispatchMouseButton(const SDL_MouseButtonEvent& event) {
  const PlayAreaPoint point = WindowToPlayArea(WindowLayout(), event.x, event.y);
  if (point.region == PointerRegion::Strip) RequestUiFrames();
  const Uint32 mask = ButtonMask(event.button);
  const std::optional<MouseButton> button = EngineButton(event.button);
  EventSink* sink = Sink();
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    // The held state is updated first: a press reports its own button as held,
    // a release no longer does.
    held_buttons_ |= mask;
    if (!button || point.region != PointerRegion::PlayArea) return;
    engine_buttons_ |= mask;
    if (sink != nullptr) sink->PBMouseDown(*button, Shift(SDL_GetModState()), point.x, point.y);
    return;
  }
  held_buttons_ &= ~mask;
  if (!button || (engine_buttons_ & mask) == 0) return;
  engine_buttons_ &= ~mask;
  if (sink != nullptr) sink->PBMouseUp(*button, Shift(SDL_GetModState()), point.x, point.y);
}

void SdlPlatform::DispatchMouseMotion(const SDL_MouseMotionEvent& event) {
  const PlayAreaPoint point = WindowToPlayArea(WindowLayout(), event.x, event.y);
  // Hover highlights on the strip need frames while the pointer is on it and
  // one more when it leaves.
  if (point.region == PointerRegion::Strip || pointer_region_ == PointerRegion::Strip) {
    RequestUiFrames();
  }
  pointer_region_ = point.region;
  if (point.region != PointerRegion::PlayArea && engine_buttons_ == 0) return;
  if (EventSink* sink = Sink()) sink->PBMouseMove(Shift(SDL_GetModState()), point.x, point.y);
}

void SdlPlatform::DispatchMouseWheel(const SDL_MouseWheelEvent& event) {
  float notches = event.preciseY;
  if (event.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
  const int delta = static_cast<int>(std::lround(notches * 120.0f));
  if (delta == 0) return;
  const PlayAreaPoint point = WindowToPlayArea(WindowLayout(), event.mouseX, event.mouseY);
  if (EventSink* sink = Sink())
    sink->FormMouseWheel(Shift(SDL_GetModState()), delta, point.x, point.y);
}

void SdlPlatform::DispatchKey(const SDL_KeyboardEvent& event) {
  const SDL_Keycode keycode = event.keysym.sym;
  const auto swallowed = std::find(swallowed_keys_.begin(), swallowed_keys_.end(), keycode);
  if (event.type == SDL_KEYUP && swallowed != swallowed_keys_.end()) {
    swallowed_keys_.erase(swallowed);
    return;
  }
  if (event.type == SDL_KEYDOWN) {
    if (swallowed != swallowed_keys_.end()) return;  // auto-repeat of a platform key
    const bool alt_enter =
        (keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER) && (event.keysym.mod & KMOD_ALT) != 0;
    if (alt_enter || keycode == SDLK_F11) {
      swallowed_keys_.push_back(keycode);
      ToggleDesktopFullScreen();
      return;
    }
  }
  EventSink* sink = Sink();
  if (sink == nullptr) return;
  const Key key = KeyFromSdl(keycode);
  if (event.type == SDL_KEYUP) {
    if (key != Key::None) sink->FormKeyUp(key, Shift(event.keysym.mod));
    return;
  }
  if (key != Key::None) sink->FormKeyDown(key, Shift(event.keysym.mod));
  // These keys make no text input in SDL, but a form's key-press handler gets them.
  if (const char control = ControlCharFromSdl(keycode); control != 0) sink->FormKeyPress(control);
}

void SdlPlatform::DispatchText(const SDL_TextInputEvent& event) {
  EventSink* sink = Sink();
  if (sink == nullptr) return;
  // The engine's key-press handlers take single-byte characters; composed
  // (non-ASCII) text has no CP932 single-byte form worth guessing at.
  for (const char* text = event.text; *text != '\0'; ++text) {
    const unsigned char byte = static_cast<unsigned char>(*text);
    if (byte >= 0x20 && byte < 0x80) sink->FormKeyPress(*text);
  }
}

}  // namespace vrd::platform
