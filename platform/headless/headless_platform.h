// The platform without a window: a virtual clock that a sleep advances at once,
// input events scripted at virtual times, scripted message-box answers, and
// every presented frame handed to an observer. Tests and automated playthroughs
// run on it deterministically and fast.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/sound/mixer.h"

namespace vrd::platform {

struct ScriptedEvent {
  enum class Kind {
    MouseDown,
    MouseMove,
    MouseUp,
    KeyDown,
    KeyUp,
    KeyPress,
    Wheel,
    Strip,
    Close,
    Pad,
  };
  std::uint32_t at_ms = 0;
  Kind kind = Kind::MouseDown;
  MouseButton button = MouseButton::Left;
  ShiftState shift{};
  int x = 0;
  int y = 0;
  Key key = Key::None;
  char ch = 0;
  int wheel_delta = 0;
  int strip_id = 0;
  PadButton pad = PadButton::A;
};

struct DialogRecord {
  std::uint32_t at_ms = 0;
  std::string title;                // CP932
  std::vector<DialogAction> taken;  // the scripted actions it took, in order
  bool closed_by_platform = false;  // nothing scripted was left, so it was closed
};

struct MenuRecord {
  std::uint32_t at_ms = 0;
  std::vector<MenuItem> items;
  int x = 0;
  int y = 0;
  std::optional<int> answer;
};

struct MessageBoxRecord {
  std::uint32_t at_ms = 0;
  std::string text;     // CP932, as the engine passed it
  std::string caption;  // CP932
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
  MessageResult answer = MessageResult::Ok;
};

// One line in UTF-8: `vrd: message box "CAPTION": TEXT -> ANSWER`, the text's
// line breaks as spaces.
std::string MessageBoxLine(const MessageBoxRecord& record);

class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform();

  // Clock
  // Clock. With sound output on, the mixer runs along with the clock, so play
  // positions advance with virtual time.
  std::uint32_t TickCount() override { return now_ms_; }
  void Sleep(std::uint32_t ms) override { AdvanceTime(ms); }
  void AdvanceTime(std::uint32_t ms);
  // The same seed on every run, so a headless run plays the same way each
  // time; another one may be given to try a different sequence.
  std::uint32_t RandomSeed() override { return random_seed_; }
  void SetRandomSeed(std::uint32_t seed) { random_seed_ = seed; }
  static constexpr std::uint32_t kHeadlessRandomSeed = 1;

  // Input: events are dispatched by the first ProcessMessages at or after their time.
  void Schedule(const ScriptedEvent& event);
  void ScheduleClick(std::uint32_t at_ms, int x, int y, MouseButton button = MouseButton::Left);
  // Whether scheduled events are still to come (the repeating click aside).
  bool HasPendingEvents() const { return !events_.empty(); }
  // Whether an event is due now (or overdue): what the next pass dispatches.
  bool HasEventsDue() const {
    return !events_.empty() && static_cast<std::int32_t>(now_ms_ - events_.front().at_ms) >= 0;
  }
  // A left click at (x, y) every `period_ms` from `first_at_ms` on, each one
  // queued and dispatched at its own time like any scheduled event, so clicks
  // reach whatever loop is pumping messages then (a transition, a fade, a
  // dialog). Missed clicks are not folded: a loop that pumps late gets every
  // click that fell due meanwhile, as a window's queue would hold them.
  // A period of 0 stops the clicks.
  void RepeatClick(std::uint32_t first_at_ms, std::uint32_t period_ms, int x, int y);

  // Message boxes take the queued answers in order; without one, the first
  // button (OK or Yes) is taken.
  void QueueMessageBoxAnswer(MessageResult answer) { answers_.push_back(answer); }
  const std::vector<MessageBoxRecord>& MessageBoxes() const { return message_boxes_; }
  // With this on, every message box answered is also written to standard error
  // (MessageBoxLine), so whoever runs the game headless sees what a player
  // would have been shown.
  void SetTellMessageBoxes(bool tell) { tell_message_boxes_ = tell; }
  bool TellsMessageBoxesOnStandardError() const override { return tell_message_boxes_; }

  // Dialogs take the queued actions in order, each at the first frame that
  // draws a control with its label; a frame passes kDialogFrameMs of virtual
  // time. A dialog that stays open with nothing left to do for it (no queued
  // action applies for kDialogIdleFrames frames) is closed with its close box,
  // and given up on after as many frames again, so a run never hangs in one.
  void QueueDialogAction(DialogAction action) { dialog_actions_.push_back(std::move(action)); }
  bool HasPendingDialogActions() const { return !dialog_actions_.empty(); }
  const std::vector<DialogRecord>& Dialogs() const { return dialogs_; }
  static constexpr std::uint32_t kDialogFrameMs = 15;
  static constexpr int kDialogIdleFrames = 8;
  void RunDialog(Dialog& dialog) override;

  // Pop-up menus take the queued answers in order (an id, or nothing for a
  // menu closed without a choice); without one, nothing is chosen.
  void QueueMenuAnswer(std::optional<int> answer) { menu_answers_.push_back(answer); }
  const std::vector<MenuRecord>& Menus() const { return menus_; }
  std::optional<int> ShowPopupMenu(std::span<const MenuItem> items, int x, int y) override;

  // Frames
  using FrameObserver = std::function<void(const FrameView& frame, std::uint32_t at_ms)>;
  void SetFrameObserver(FrameObserver observer) { observer_ = std::move(observer); }
  std::uint64_t FrameCount() const { return frame_count_; }
  // The last presented frame, tightly packed (stride = width * 3).
  const std::vector<std::uint8_t>& LastFrame() const { return last_frame_; }
  int LastFrameWidth() const { return last_width_; }
  int LastFrameHeight() const { return last_height_; }

  void Present(const FrameView& frame) override;
  void SetTitle(std::string_view title) override { title_ = std::string(title); }
  const std::string& Title() const { return title_; }

  MessageResult ShowMessageBox(std::string_view text, std::string_view caption,
                               MessageButtons buttons, MessageIcon icon) override;

  WindowRect GetWindowRect() override { return window_; }
  void SetWindowRect(const WindowRect& rect) override {
    window_.left = rect.left;
    window_.top = rect.top;
    if (rect.width > 0 && rect.height > 0) {
      window_.width = rect.width;
      window_.height = rect.height;
    }
  }
  ScreenSize GetScreenSize() override { return screen_; }
  void SetScreenSize(ScreenSize size) { screen_ = size; }

  bool EnterScreenMode(ScreenMode mode) override;
  void LeaveScreenMode() override {
    screen_mode_ = ScreenMode::Window;
    strip_visible_ = true;
  }
  ScreenMode CurrentScreenMode() const { return screen_mode_; }
  // Makes the full-screen switch fail, as on a display without an 800x600 mode.
  void SetFullScreenAvailable(bool available) { full_screen_available_ = available; }

  void SetStripButtons(std::span<const StripButton> buttons) override;
  const std::vector<StripButton>& StripButtons() const { return strip_buttons_; }
  void SetStripVisible(bool visible) override { strip_visible_ = visible; }
  bool StripVisible() const { return strip_visible_; }

  // Where MovePointer last put the pointer; nothing before the first call.
  std::optional<std::pair<int, int>> MovedPointer() const { return moved_pointer_; }
  void MovePointer(int x, int y) override { moved_pointer_.emplace(x, y); }
  void SetGameControllers(bool on) override { game_controllers_ = on; }
  bool GameControllers() const { return game_controllers_; }
  // What was read aloud, and every text offered to the clipboard (UTF-8).
  RecordingSpeech& SpeechRecord() { return speech_; }
  const std::vector<std::string>& ClipboardTexts() const { return clipboard_; }

  // Sound output is off unless a test turns it on; off, Sound() is silent.
  bool HasSoundOutput() override { return sound_output_; }
  void SetSoundOutput(bool present) { sound_output_ = present; }
  SoundDevice& Sound() override;
  // Advances the clock by `ms` and returns the stereo samples mixed meanwhile
  // (at kHeadlessMixRate); empty with sound output off.
  std::vector<std::int16_t> MixFor(std::uint32_t ms);
  static constexpr int kHeadlessMixRate = 44100;

 protected:
  void PumpInput() override;
  SpeechOutput& Speech() override { return speech_; }
  void SetClipboardUtf8(const std::string& utf8) override { clipboard_.push_back(utf8); }

 private:
  std::uint32_t now_ms_ = 0;
  std::deque<ScriptedEvent> events_;  // sorted by time, stable for equal times
  struct RepeatingClick {
    std::uint32_t next_at_ms = 0;
    std::uint32_t period_ms = 0;  // 0: none
    int x = 0;
    int y = 0;
  } repeating_click_;
  std::uint32_t random_seed_ = kHeadlessRandomSeed;
  std::deque<MessageResult> answers_;
  std::vector<MessageBoxRecord> message_boxes_;
  std::deque<DialogAction> dialog_actions_;
  std::vector<DialogRecord> dialogs_;
  std::deque<std::optional<int>> menu_answers_;
  std::vector<MenuRecord> menus_;
  bool tell_message_boxes_ = false;
  FrameObserver observer_;
  std::uint64_t frame_count_ = 0;
  std::vector<std::uint8_t> last_frame_;
  int last_width_ = 0;
  int last_height_ = 0;
  std::string title_;
  WindowRect window_{0, 0, 800, 600 + kStripHeight};  // a new window's client area
  ScreenSize screen_{1920, 1080};
  ScreenMode screen_mode_ = ScreenMode::Window;
  bool full_screen_available_ = true;
  std::vector<StripButton> strip_buttons_;
  bool strip_visible_ = true;
  bool sound_output_ = false;
  std::optional<std::pair<int, int>> moved_pointer_;
  bool game_controllers_ = true;
  RecordingSpeech speech_;
  std::vector<std::string> clipboard_;
  NullSoundDevice no_sound_;
  Mixer mixer_{kHeadlessMixRate};
  std::uint64_t mixed_frames_ = 0;  // output frames mixed since the clock started
  std::vector<std::int16_t> mix_block_;
  // Mixes up to the clock; appends the samples to `capture` when given.
  void MixToClock(std::vector<std::int16_t>* capture);
};

}  // namespace vrd::platform
