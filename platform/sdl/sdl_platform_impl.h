// The SDL platform's class, for the files of platform/sdl that define its
// members, one concern each: sdl_platform.cpp (opening, sound, title),
// sdl_presentation.cpp, sdl_strip.cpp, sdl_message_box.cpp, sdl_dialog.cpp,
// sdl_input.cpp, sdl_screen_modes.cpp and sdl_window_size_saving.cpp. Everything else reaches
// it through CreateSdlPlatform (sdl_platform.h).
#pragma once

#include <SDL.h>
#include <imgui.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/canvas_layout.h"
#include "platform/sdl/imgui_session.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/termination_signals.h"
#include "platform/sdl/ui_fonts.h"
#include "platform/sdl/virtual_controller.h"
#include "platform/sdl/window_size_file.h"
#include "platform/sdl/x11_window_watch.h"

namespace vrd::platform {

// The play area as the window keeps it: BGR rows, three bytes a pixel.
inline constexpr int kPlayAreaStride = kPlayAreaWidth * 3;

// The bit of SDL's button state that stands for `sdl_button`.
inline Uint32 ButtonMask(Uint8 sdl_button) {
  return SDL_BUTTON(sdl_button);
}

struct MessageBoxState {
  std::string title;  // UTF-8
  std::string text;   // UTF-8
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
  std::optional<MessageResult> answer;
};

// What Escape or closing the window means: the negative choice, or OK when OK
// is the only one.
MessageResult CancelAnswer(MessageButtons buttons);

// A dialog or pop-up menu that is up (sdl_dialog.cpp).
class ModalUi;

struct StripEntry {
  int id = 0;
  std::string label;  // UTF-8
  bool enabled = true;
};

class SdlPlatform : public Platform {
 public:
  SdlPlatform() = default;
  ~SdlPlatform() override;

  // Everything that can fail happens here, so a half-built platform is never handed out.
  // False, with the reason in `why`, when the window cannot be shown.
  bool Open(const SdlPlatformOptions& options, std::string& why);

  std::uint32_t TickCount() override { return SDL_GetTicks(); }
  void Sleep(std::uint32_t ms) override { SDL_Delay(ms); }
  std::uint32_t RandomSeed() override { return static_cast<std::uint32_t>(std::time(nullptr)); }
  void Present(const FrameView& frame) override;
  void SetTitle(std::string_view title) override;
  void RunDialog(Dialog& dialog) override;
  std::optional<int> ShowPopupMenu(std::span<const MenuItem> items, int x, int y) override;
  MessageResult ShowMessageBox(std::string_view text, std::string_view caption,
                               MessageButtons buttons, MessageIcon icon) override;
  WindowRect GetWindowRect() override;
  void SetWindowRect(const WindowRect& rect) override;
  ScreenSize GetScreenSize() override;
  bool EnterScreenMode(ScreenMode mode) override;
  void LeaveScreenMode() override;
  void SetStripButtons(std::span<const StripButton> buttons) override;
  void SetScaling(const Scaling& scaling) override;
  void SetStripVisible(bool visible) override;
  bool HasSoundOutput() override;
  SoundDevice& Sound() override;
  void MovePointer(int x, int y) override;
  void SetGameControllers(bool on) override;

  std::vector<std::uint8_t> ReadBackPlayArea();
  std::vector<std::uint8_t> ReadBackWindow(int& width, int& height);
  std::string WindowTitle() const { return SDL_GetWindowTitle(window_.get()); }
  // Full screen as on a display without a window manager (tests under SDL's
  // dummy driver, which has none to ask about).
  void AssumeNoWindowManager() { assume_no_window_manager_ = true; }

 protected:
  void PumpInput() override;
  SpeechOutput& Speech() override { return *speech_; }
  void SetClipboardUtf8(const std::string& utf8) override;

 private:
  bool CreateTextures();
  void DrainEvents();
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void HandleMessageBoxInput(const SDL_Event& event);
  // Game controllers (sdl_game_controllers.cpp): plugging in and out, and
  // their presses to the message box, ImGui or the engine. False for an
  // event that is not a controller's.
  void OpenGameControllers();
  bool HandleControllerEvent(const SDL_Event& event);
  // Presses and lets go of the virtual controller's buttons as they fall due.
  void DriveVirtualController();
  void AnswerMessageBoxFromPad(Uint8 sdl_button);
  // Whether ImGui is to read the controllers: only while a dialog or message
  // box is up, so the strip never takes a press meant for the game.
  bool GamepadNavigation();
  bool AnyControllerButtonHeld() const;
  void HandleModalInput(const SDL_Event& event);
  // Counts a mouse press or release while something modal is up, so the
  // engine's view of held buttons is right once it is gone.
  void NoteHeldButton(const SDL_Event& event);
  // The close box or an end request: the innermost dialog is asked to close,
  // a menu closes without a choice.
  void CloseTopModal();
  // A controller's press in the innermost dialog or menu.
  void PadToTopModal(PadButton button);
  // Runs frames until `modal` is done, then one more that takes it down.
  void RunModal(ModalUi& modal);
  // Tells SDL where the text field being edited is (canvas pixels).
  void PlaceInputMethod(const std::optional<SDL_Rect>& text_field);
  void DispatchMouseButton(const SDL_MouseButtonEvent& event);
  void DispatchMouseMotion(const SDL_MouseMotionEvent& event);
  void DispatchMouseWheel(const SDL_MouseWheelEvent& event);
  void DispatchKey(const SDL_KeyboardEvent& event);
  void DispatchText(const SDL_TextInputEvent& event);
  void DispatchStripClicks();
  void RequestClose();
  // Termination signals: SIGINT asks like the close box; the others end the
  // session without a question, after any message box has been answered.
  void TakeEndRequests();
  void ToggleDesktopFullScreen();
  bool WindowManagerMissing() const;
  // Makes the window cover its display, or takes that back. SDL's full screen
  // is a request to the window manager; without one nobody answers it while
  // SDL already draws for the display's size (the picture zoomed and cut off),
  // so there the window is moved over the display by hand instead.
  bool CoverDisplay();
  void UncoverDisplay();
  static void OnDisplayConnectionLost(void* platform);
  // The plain window's size from the settings, else from the old state file
  // (whose size then moves into the settings).
  std::optional<WindowSize> RememberedWindowSize();
  // A size or place the player gave the plain window, written once settled.
  void NoteWindowGeometry();
  void SaveWindowSizeIfDue(bool force);
  void ApplyClientRect(const WindowRect& rect);

  void RenderFrame();
  void DrawWidgets();
  void DrawStrip();
  void DrawMessageBox(MessageBoxState& box);
  // The dialogs and menus from `level` inward, each inside the one below it
  // (ImGui nests popups that way), and the message box innermost.
  void DrawModals(std::size_t level);

  CanvasLayout WindowLayout() const;
  ShiftState Shift(Uint16 modifiers) const;
  void RequestUiFrames() { ui_frames_pending_ = 3; }
  // Gives the interface font the glyphs `utf8` needs (outside a frame).
  void AddGlyphsFor(std::string_view utf8);

  SdlPlatformOptions options_;
  std::unique_ptr<TerminationSignals> signals_;
  bool end_pending_ = false;  // the engine is to close without asking
  // Declared in construction order: members are destroyed bottom-up, ImGui
  // first (it owns a texture of the renderer), SDL video last.
  std::unique_ptr<SdlSubsystem> video_;
  std::unique_ptr<SdlSubsystem> audio_;
  std::unique_ptr<SdlSubsystem> controller_subsystem_;
  std::vector<GameControllerPtr> controllers_;  // closed before their subsystem
  bool game_controllers_on_ = true;
  bool pad_navigation_armed_ = false;
  struct StickState {
    int x = 0;  // -1 left, 0 middle, 1 right
    int y = 0;  // -1 up, 0 middle, 1 down
  } stick_;
  std::unique_ptr<VirtualController> virtual_pad_;  // after the subsystem: gone first
  std::size_t next_virtual_press_ = 0;
  std::optional<PadButton> held_virtual_button_;
  std::uint32_t virtual_pad_opened_ = 0;
  std::uint32_t virtual_hold_since_ = 0;
  std::unique_ptr<SpeechOutput> speech_ = std::make_unique<SilentSpeech>();
  // Outlives the window: destroying a window that was taken away from outside
  // raises X errors that only the watch knows to ignore.
  std::unique_ptr<X11WindowWatch> x11_;
  WindowPtr window_;
  RendererPtr renderer_;
  TexturePtr play_texture_;
  // Strip and play area at their logical size; scaled to the window in one copy
  // so the widgets and the picture always line up.
  TexturePtr canvas_;
  UiFonts ui_fonts_;  // outlives the session that uses it
  std::unique_ptr<ImGuiSession> imgui_;

  std::vector<std::uint8_t> play_pixels_ =
      std::vector<std::uint8_t>(static_cast<std::size_t>(kPlayAreaStride) * kPlayAreaHeight);
  std::vector<StripEntry> strip_buttons_;
  bool strip_visible_ = true;
  std::vector<int> clicked_strip_ids_;
  std::vector<MessageBoxState*> message_boxes_;  // innermost last
  std::vector<ModalUi*> modals_;                 // dialogs and menus, innermost last
  int modal_serial_ = 0;                         // keeps each one's ImGui state apart

  ScreenMode screen_mode_ = ScreenMode::Window;
  bool desktop_full_screen_ = false;
  bool covered_by_hand_ = false;  // CoverDisplay moved the window itself
  bool assume_no_window_manager_ = false;
  WindowRect windowed_rect_{};  // restored by LeaveScreenMode
  Scaling scaling_{};

  std::optional<WindowRect> geometry_to_save_;
  std::uint32_t size_changed_at_ = 0;

  Uint32 held_buttons_ = 0;           // every mouse button down, as SDL_BUTTON masks
  Uint32 engine_buttons_ = 0;         // those whose press reached the engine
  std::optional<SDL_Point> pointer_;  // window pixels, from the last mouse event
  PointerRegion pointer_region_ = PointerRegion::Outside;
  std::vector<SDL_Keycode> swallowed_keys_;  // pressed for the platform; their release is too

  bool needs_redraw_ = false;
  int ui_frames_pending_ = 0;
  std::uint32_t last_frame_at_ = 0;
  bool rendering_ = false;
  std::optional<bool> has_sound_output_;
  // Opened on the first Sound() call; closed before the audio subsystem goes.
  std::unique_ptr<SdlAudioOutput> audio_output_;
  bool audio_output_tried_ = false;
  NullSoundDevice no_sound_;
};

}  // namespace vrd::platform
