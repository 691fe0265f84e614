/*
 * Drives the platform from a virtual clock that moves only when told to, with scripted input and
 * recorded output. Moving the clock also mixes sound up to the new time, but dispatches no input;
 * that waits for PumpInput, which first turns repeating clicks that fell due into queue entries
 * and then drains what is due. Clock, event queue and mixed frame count must stay in step, so time
 * changes go through AdvanceTime or MixFor.
 */
#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/text_codec.h"

namespace vrd::platform {
namespace {

const char* AnswerName(MessageResult answer) {
  switch (answer) {
    case MessageResult::Ok:
      return "OK";
    case MessageResult::Cancel:
      return "Cancel";
    case MessageResult::Yes:
      return "Yes";
    case MessageResult::No:
      return "No";
  }
  // Reached only by a value outside the four cases, so the line still prints.
  return "?";
}

std::string OneLine(std::string_view cp932) {
  std::string text = Cp932ToUtf8Lossy(cp932);
  std::string line;
  // A CR before an LF is dropped and the LF becomes the space, so a CRLF gives one space, not two;
  // a lone CR or LF gives one as well.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    line += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
  }
  return line;
}

}  // namespace

std::string MessageBoxLine(const MessageBoxRecord& record) {
  return "vrd: message box \"" + OneLine(record.caption) + "\": " + OneLine(record.text) + " -> " +
         AnswerName(record.answer) + "\n";
}

HeadlessPlatform::HeadlessPlatform() = default;

void HeadlessPlatform::AdvanceTime(std::uint32_t ms) {
  now_ms_ += ms;
  MixToClock(nullptr);
}

SoundDevice& HeadlessPlatform::Sound() {
  if (!sound_output_) return no_sound_;
  return mixer_;
}

// Moves the clock like AdvanceTime but keeps the samples. From time 0, 10 ms gives 441 frames,
// which is 882 values with left and right interleaved.
std::vector<std::int16_t> HeadlessPlatform::MixFor(std::uint32_t ms) {
  std::vector<std::int16_t> samples;
  now_ms_ += ms;
  MixToClock(&samples);
  return samples;
}

void HeadlessPlatform::MixToClock(std::vector<std::int16_t>* capture) {
  // Counted from the clock's start so the frames never drift from the time.
  const std::uint64_t due = std::uint64_t{now_ms_} * kHeadlessMixRate / 1000;
  // With output off the count still follows the clock, so switching it on later starts from now
  // instead of mixing the whole silent past.
  if (!sound_output_) {
    mixed_frames_ = due;
    return;
  }
  constexpr std::uint64_t kBlockFrames = 4096;
  while (mixed_frames_ < due) {
    // Long advances are split into blocks of at most 4096 frames, which bounds the buffer; the
    // last block is shorter. Each frame takes two samples.
    const std::uint64_t frames = std::min(kBlockFrames, due - mixed_frames_);
    mix_block_.resize(static_cast<std::size_t>(frames) * 2);
    mixer_.Mix(mix_block_);
    if (capture != nullptr) capture->insert(capture->end(), mix_block_.begin(), mix_block_.end());
    mixed_frames_ += frames;
  }
}

void HeadlessPlatform::Schedule(const ScriptedEvent& event) {
  // The upper bound lies behind entries with the same time, so equal times keep their scheduling
  // order. ScheduleClick relies on this to get its press out before its release.
  auto position = std::upper_bound(
      events_.begin(), events_.end(), event.at_ms,
      [](std::uint32_t at, const ScriptedEvent& queued) { return at < queued.at_ms; });
  events_.insert(position, event);
}

void HeadlessPlatform::ScheduleClick(std::uint32_t at_ms, int x, int y, MouseButton button) {
  ScriptedEvent down;
  down.at_ms = at_ms;
  down.kind = ScriptedEvent::Kind::MouseDown;
  down.button = button;
  down.x = x;
  down.y = y;
  Schedule(down);
  ScriptedEvent up = down;
  up.kind = ScriptedEvent::Kind::MouseUp;
  Schedule(up);
}

void HeadlessPlatform::RepeatClick(std::uint32_t first_at_ms, std::uint32_t period_ms, int x,
                                   int y) {
  repeating_click_ = {first_at_ms, period_ms, x, y};
}

void HeadlessPlatform::PumpInput() {
  // The clicks that fell due join the queue in time order before it drains.
  RepeatingClick& click = repeating_click_;
  // The signed difference keeps working when the 32-bit clock wraps. With the next click at 100, a
  // period of 50 and the clock at 210, clicks are queued for 100, 150 and 200, and 250 is left as
  // the next.
  while (click.period_ms != 0 && static_cast<std::int32_t>(now_ms_ - click.next_at_ms) >= 0) {
    ScheduleClick(click.next_at_ms, click.x, click.y);
    click.next_at_ms += click.period_ms;
  }
  EventSink* sink = Sink();
  while (!events_.empty() && static_cast<std::int32_t>(now_ms_ - events_.front().at_ms) >= 0) {
    // Copied and removed before dispatch, because a handler may schedule events or pump again,
    // which would invalidate a reference or deliver this event twice. Without a sink, due events
    // are discarded.
    const ScriptedEvent event = events_.front();
    events_.pop_front();
    if (sink == nullptr) continue;
    using Kind = ScriptedEvent::Kind;
    switch (event.kind) {
      case Kind::MouseDown:
        sink->PBMouseDown(event.button, event.shift, event.x, event.y);
        break;
      case Kind::MouseMove:
        sink->PBMouseMove(event.shift, event.x, event.y);
        break;
      case Kind::MouseUp:
        sink->PBMouseUp(event.button, event.shift, event.x, event.y);
        break;
      case Kind::KeyDown:
        sink->FormKeyDown(event.key, event.shift);
        break;
      case Kind::KeyUp:
        sink->FormKeyUp(event.key, event.shift);
        break;
      case Kind::KeyPress:
        sink->FormKeyPress(event.ch);
        break;
      case Kind::Wheel:
        sink->FormMouseWheel(event.shift, event.wheel_delta, event.x, event.y);
        break;
      case Kind::Strip:
        sink->StripButtonClick(event.strip_id);
        break;
      case Kind::Close:
        sink->CloseRequested();
        break;
      case Kind::Pad:
        sink->PadButtonDown(event.pad);
        break;
    }
  }
}

void HeadlessPlatform::Present(const FrameView& frame) {
  ++frame_count_;
  last_width_ = frame.width;
  last_height_ = frame.height;
  const std::size_t row_bytes = static_cast<std::size_t>(frame.width) * 3;
  // Rows are copied one by one because the source stride may exceed the three bytes per pixel kept
  // here. The observer gets the caller's view, not this packed copy.
  last_frame_.resize(row_bytes * static_cast<std::size_t>(frame.height));
  for (int y = 0; y < frame.height; ++y) {
    std::memcpy(last_frame_.data() + row_bytes * y, frame.pixels + frame.stride * y, row_bytes);
  }
  if (observer_) observer_(frame, now_ms_);
}

MessageResult HeadlessPlatform::ShowMessageBox(std::string_view text, std::string_view caption,
                                               MessageButtons buttons, MessageIcon icon) {
  MessageResult answer = buttons == MessageButtons::YesNo ? MessageResult::Yes : MessageResult::Ok;
  // A queued answer is used as it stands, without checking it against the buttons shown.
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  message_boxes_.push_back(
      MessageBoxRecord{now_ms_, std::string(text), std::string(caption), buttons, icon, answer});
  if (tell_message_boxes_) std::fputs(MessageBoxLine(message_boxes_.back()).c_str(), stderr);
  return answer;
}

bool HeadlessPlatform::EnterScreenMode(ScreenMode mode) {
  // A refused switch returns before anything changes, so the mode and the strip's visibility stay
  // as they were.
  if (mode == ScreenMode::FullScreen && !full_screen_available_) return false;
  screen_mode_ = mode;
  strip_visible_ = mode == ScreenMode::Window;
  return true;
}

void HeadlessPlatform::SetStripButtons(std::span<const StripButton> buttons) {
  strip_buttons_.assign(buttons.begin(), buttons.end());
}

}  // namespace vrd::platform
