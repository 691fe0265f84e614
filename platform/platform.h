// The one interface the engine uses to reach the machine: window, input, clock,
// message boxes and presentation. Two implementations exist: the SDL2 one that
// opens a real window, and the headless one on a virtual clock that tests and
// automated playthroughs use.
//
// Every string that crosses this interface is in the engine's own encoding
// (CP932); implementations convert for display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <optional>

#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/sound_device.h"
#include "platform/speech.h"

namespace vrd::platform {

// Receives what the window reports. The engine object implements it; the names
// are those of the window's handlers.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void PBMouseDown(MouseButton button, ShiftState shift, int x, int y) = 0;
  virtual void PBMouseMove(ShiftState shift, int x, int y) = 0;
  virtual void PBMouseUp(MouseButton button, ShiftState shift, int x, int y) = 0;
  virtual void FormKeyDown(Key key, ShiftState shift) = 0;
  virtual void FormKeyUp(Key key, ShiftState shift) = 0;
  virtual void FormKeyPress(char ch) = 0;
  // delta is in wheel notches times 120, positive away from the user.
  virtual void FormMouseWheel(ShiftState shift, int delta, int x, int y) = 0;
  // A button of the strip above the play area was pressed.
  virtual void StripButtonClick(int id) = 0;
  // The close box (or the window manager) asks the window to close.
  virtual void CloseRequested() = 0;
  // The program must end now and nobody can be asked: the system ends the
  // session (a termination signal) or the window is gone.
  virtual void CloseWithoutAsking() = 0;
  // The 55 ms timer.
  virtual void Timer1Timer() = 0;
  // A game controller's button was pressed; a sink that takes no controller
  // leaves it.
  virtual void PadButtonDown(PadButton /*button*/) {}
};

enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageIcon { None, Stop, Warning, Question, Information };
enum class MessageResult { Ok, Cancel, Yes, No };

struct WindowRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// A 24-bit picture in the engine's layout: blue, green, red per pixel, rows from
// the top, `stride` bytes apart.
struct FrameView {
  const std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  std::size_t stride = 0;
};

struct StripButton {
  int id = 0;
  std::string caption;  // CP932
  bool enabled = true;
};

enum class ScreenMode { Window = 0, FullScreen = 1, Borderless = 2 };

// How the picture is scaled to fill the window.
struct Scaling {
  bool whole_factors = false;  // only by whole factors (sharp pixels, wider bars)
  bool smooth = true;          // filtered when scaled by a fraction, else nearest pixel
};

// The timer period of the window's Timer1.
inline constexpr std::uint32_t kTimerPeriodMs = 55;

// Height of the button strip above the play area, in play-area pixels.
inline constexpr int kStripHeight = 24;

class Platform {
 public:
  virtual ~Platform() = default;

  void SetEventSink(EventSink* sink) { sink_ = sink; }
  EventSink* Sink() const { return sink_; }

  // Milliseconds since an arbitrary start; wraps like a 32-bit tick count.
  virtual std::uint32_t TickCount() = 0;
  virtual void Sleep(std::uint32_t ms) = 0;
  // Where the engine's random numbers start. The window takes it from the time
  // of day, so every session plays differently; headless runs are repeatable.
  virtual std::uint32_t RandomSeed() = 0;

  // Dispatches pending input to the sink, then fires Timer1Timer once when a
  // timer period has passed since the last firing. Long effect loops call this
  // too, so the timer keeps running while they do.
  void ProcessMessages();

  // Shows the picture as the play area. The picture is copied.
  virtual void Present(const FrameView& frame) = 0;

  virtual void SetTitle(std::string_view title) = 0;

  // Modal: returns once the player answered. Input meant for the engine is not
  // dispatched while it is up; the timer keeps running.
  virtual MessageResult ShowMessageBox(std::string_view text, std::string_view caption,
                                       MessageButtons buttons, MessageIcon icon) = 0;
  // Whether each message box shown is also written to standard error (a
  // headless run's are), so what a box says need not be written there again.
  virtual bool TellsMessageBoxesOnStandardError() const { return false; }

  // Modal like a message box: returns once the dialog's Draw returned false.
  // Input meant for the engine is held back meanwhile; the timer keeps running.
  virtual void RunDialog(Dialog& dialog) = 0;
  // A pop-up menu whose top left is at (x, y) in play-area pixels. Returns the
  // id of the chosen item, or nothing when the menu was closed without a choice.
  virtual std::optional<int> ShowPopupMenu(std::span<const MenuItem> items, int x, int y) = 0;

  // Outer window geometry in screen pixels (the play area plus the strip).
  virtual WindowRect GetWindowRect() = 0;
  // A width or height of 0 moves the window and keeps its size.
  virtual void SetWindowRect(const WindowRect& rect) = 0;
  virtual ScreenSize GetScreenSize() = 0;

  // Modes 1 and 2 hide the strip and the border; mode 1 also takes the full
  // screen. Returns false (and leaves the window as it was) when the switch fails.
  virtual bool EnterScreenMode(ScreenMode mode) = 0;
  virtual void LeaveScreenMode() = 0;

  // Taken from the next frame on; a platform without a window has nothing to scale.
  virtual void SetScaling(const Scaling& /*scaling*/) {}

  virtual void SetStripButtons(std::span<const StripButton> buttons) = 0;
  virtual void SetStripVisible(bool visible) = 0;

  // Puts the pointer at (x, y) of the play area, for input that moves
  // between places without a mouse. The caller acts on the new place itself;
  // a platform whose pointer is seen may report the move as any other.
  virtual void MovePointer(int /*x*/, int /*y*/) {}
  // Whether game controllers are taken, also inside dialogs and menus.
  virtual void SetGameControllers(bool /*on*/) {}

  // Reads `text` (CP932) aloud; `interrupt` first cuts off what is still
  // being read.
  void Speak(std::string_view text, bool interrupt);
  void SilenceSpeech() { Speech().Silence(); }
  // Offers `text` (CP932) to other programs as the clipboard's text, in UTF-8.
  void OfferClipboardText(std::string_view text);

  // Whether a sound output device exists.
  virtual bool HasSoundOutput() = 0;
  // The sound output; without a device, one whose Available() is false.
  virtual SoundDevice& Sound() = 0;

 protected:
  // Implementations dispatch queued input to the sink.
  virtual void PumpInput() = 0;
  virtual SpeechOutput& Speech() = 0;
  virtual void SetClipboardUtf8(const std::string& utf8) = 0;
  // Fires the timer when it is due; message-box loops call it to keep the timer
  // running while input to the engine is held back.
  void FireDueTimer();

 private:
  EventSink* sink_ = nullptr;
  bool timer_started_ = false;
  std::uint32_t timer_due_ = 0;
};

}  // namespace vrd::platform
