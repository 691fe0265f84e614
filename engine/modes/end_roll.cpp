/*
 * Plays three kinds of credits, each in a loop of its own that returns when the roll is over or
 * Stopped turns true. RunCreditScript feeds a script line by line to CreditRoll, which gathers
 * text into a block and draws, fades or waits on command. The other two first draw their whole
 * list into one tall picture and then show a window that moves down it. Each clears
 * form.modes.credits before rolling, since an `ended` left from an earlier roll would stop the new
 * one at once.
 */
#include "engine/modes/end_roll.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/modes/credit_script.h"
#include "engine/modes/mode_drawing.h"
#include "engine/picture/picture_loader.h"
#include "engine/render/pacing.h"
#include "engine/render/pixel_ops.h"
#include "engine/render/screen.h"
#include "engine/script/commands.h"
#include "engine/shell/tform1.h"
#include "engine/sound/music.h"
#include "engine/text/system_text.h"

namespace vrd::modes {
namespace {

using render::Picture;

constexpr int kFullWeight = 255;
constexpr int kRollFramePeriodMs = 30;
constexpr int kCrossFadeStep = 16;
constexpr int kSlowFadeStep = 8;
constexpr int kMessageSleepMs = 100;
constexpr int kWaitUnitMs = 100;

// The one exit test of all the loops here. The flags change outside these loops, so a loop has to
// ask again on each pass.
bool Stopped(TForm1& form) {
  return form.modes.credits.ended || form.Closed();
}

// Runs `draw(weight)` for weights rising from 0 by step x frames until full.
template <typename Draw>
void Fade(TForm1& form, int step, Draw draw) {
  render::StartPacing(form);
  // Full weight is never drawn: with step 16 and one frame per pass the weights are 0, 16 up to
  // 240, about half a second at 30 ms a frame. Callers must therefore put the finished picture in
  // place afterwards. Late frames raise the weight faster, which keeps the duration.
  for (int weight = 0; weight < kFullWeight && !Stopped(form);) {
    draw(weight);
    weight += step * render::PaceFrame(form, kRollFramePeriodMs);
  }
}

class CreditRoll {
 public:
  // The script's clock starts here, so the first WAIT counts from the start of the roll unless
  // RESET or HOOK comes before it.
  explicit CreditRoll(TForm1& form) : form_(form), base_(form.platform.TickCount()) {
    ResizePictures();
  }

  void Run(const std::vector<std::string>& lines) {
    bool after_command = true;
    for (const std::string& text : lines) {
      const CreditLine line = ParseCreditLine(text);
      if (line.is_command) {
        Command(line);
        after_command = true;
      } else {
        // The block is emptied by the first text line after a command, not by the command itself.
        // It thus survives a PUT and can be drawn again, for instance after a new CENTER or
        // picture.
        if (after_command) block_.clear();
        block_.emplace_back(line.argument);
        after_command = false;
      }
      while (form_.modes.credits.paused && !Stopped(form_)) {
        form_.platform.ProcessMessages();
        form_.platform.Sleep(kMessageSleepMs);
      }
      if (Stopped(form_)) break;
    }
  }

 private:
  void ResizePictures() {
    // Both pictures must match the layout rectangle, because they are copied whole to its corner.
    // Run this after each change of the layout's size.
    text_.Resize(layout_.Width(), layout_.Height());
    blend_.Resize(layout_.Width(), layout_.Height());
  }

  void Command(const CreditLine& line) {
    const int number = script::ParseCommandNumber(line.argument);
    switch (CreditCommandOf(line.keyword)) {
      case CreditCommand::kMusic:
        if (number == 0) {
          sound::StopMusic(form_);
        } else {
          sound::RequestMusic(form_, number);
        }
        break;
      case CreditCommand::kGra:
        ShowPicture(line.argument);
        break;
      case CreditCommand::kWin:
        if (ApplyWindow(layout_, line.argument)) ResizePictures();
        break;
      case CreditCommand::kPut:
        Put(number, line.argument);
        break;
      case CreditCommand::kEra:
        Erase(number);
        break;
      case CreditCommand::kReset:
      case CreditCommand::kHook:
        base_ = form_.platform.TickCount();
        break;
      case CreditCommand::kWait:
        Wait(number);
        break;
      case CreditCommand::kCenter:
        ApplyCenter(layout_, line.argument);
        break;
      case CreditCommand::kUnknown:
        break;
    }
  }

  void ShowPicture(std::string_view argument) {
    auto& screen = form_.screen;
    const CreditPicture picture = ParseCreditPicture(argument);
    const int effect = picture.effect;
    // The composite holds the new picture without any text while the display buffer still holds
    // the old view, and the fade mixes the two into the work buffer. The composite stays as it is
    // afterwards: DrawBlock and Erase take the background from it. An effect other than 1 or 2
    // switches at once.
    archive::LoadPicture(form_.archives, picture.name, screen.composite);
    if (effect == 1 || effect == 2) {
      Fade(form_, effect == 1 ? kCrossFadeStep : kSlowFadeStep, [&](int weight) {
        render::CrossFade(screen.composite, screen.display_buffer, weight, screen.work_buffer);
        ShowOnWindow(form_, screen.work_buffer);
      });
    }
    screen.display_buffer = screen.composite;
    render::PresentDisplay(form_);
  }

  void DrawBlock() {
    const auto& screen = form_.screen;
    // Starts from the background rather than from the display buffer, so that text shown earlier
    // does not remain under the new block.
    CopyRect(screen.composite, layout_.x1, layout_.y1, layout_.Width(), layout_.Height(), text_, 0,
             0);
    const int count = static_cast<int>(block_.size());
    for (int i = 0; i < count; ++i) {
      const std::string& line = block_[static_cast<std::size_t>(i)];
      const int x = CreditLineX(layout_, text::MeasureText(form_, line, kCreditLineHeight));
      const int y = CreditLineY(layout_, i, count);
      // The black shadow goes first, two pixels right and down, so that the white text covers it.
      text::DrawTextAt(form_, text_, x + 2, y + 2, line, kCreditLineHeight, {0, 0, 0});
      text::DrawTextAt(form_, text_, x, y, line, kCreditLineHeight, {255, 255, 255});
    }
  }

  // Fades the text rectangle of the window from what the display buffer shows
  // there to `target` (rectangle-sized).
  void FadeRectangleTo(const Picture& target) {
    auto& screen = form_.screen;
    Picture under;
    under.Resize(layout_.Width(), layout_.Height());
    CopyRect(screen.display_buffer, layout_.x1, layout_.y1, layout_.Width(), layout_.Height(),
             under, 0, 0);
    // The fade rewrites only the rectangle in pb, so the rest of the view must be there
    // beforehand. The display buffer itself is not changed; the caller copies the target into it
    // once the fade is done.
    screen.pb = screen.display_buffer;
    Fade(form_, kSlowFadeStep, [&](int weight) {
      render::CrossFade(target, under, weight, blend_);
      CopyRect(blend_, 0, 0, blend_.width, blend_.height, screen.pb, layout_.x1, layout_.y1);
      render::PresentPB(form_);
    });
  }

  void Put(int how, std::string_view argument) {
    auto& screen = form_.screen;
    // A PUT without an argument draws nothing, whatever number the empty text gave.
    const bool known = !argument.empty() && (how == 0 || how == 1);
    if (known) {
      DrawBlock();
      if (how == 1) FadeRectangleTo(text_);
      CopyRect(text_, 0, 0, text_.width, text_.height, screen.display_buffer, layout_.x1,
               layout_.y1);
    }
    render::PresentDisplay(form_);
  }

  void Erase(int how) {
    auto& screen = form_.screen;
    if (how == 0) {
      // Mode 0 restores the whole view, including text put in earlier rectangles; mode 1 fades out
      // the present rectangle only.
      screen.display_buffer = screen.composite;
    } else if (how == 1) {
      Picture target;
      target.Resize(layout_.Width(), layout_.Height());
      CopyRect(screen.composite, layout_.x1, layout_.y1, layout_.Width(), layout_.Height(), target,
               0, 0);
      FadeRectangleTo(target);
      CopyRect(target, 0, 0, target.width, target.height, screen.display_buffer, layout_.x1,
               layout_.y1);
    }
    render::PresentDisplay(form_);
  }

  void Wait(int units) {
    // The wait counts from the last time mark, not from now, so time spent on fades is part of it.
    // With the mark at 1000 and a fade of 960 ms, WAIT 30 ends at 4000, not 4960.
    const std::uint32_t deadline =
        base_ + static_cast<std::uint32_t>(std::max(units, 0) * kWaitUnitMs);
    for (;;) {
      // The signed difference stays right when the 32-bit tick count wraps: deadline 0x10 at tick
      // 0xFFFFFFF0 leaves 32 ms.
      const std::int32_t left = static_cast<std::int32_t>(deadline - form_.platform.TickCount());
      if (left <= 0 || Stopped(form_)) break;
      form_.platform.ProcessMessages();
      form_.platform.Sleep(static_cast<std::uint32_t>(std::min(left, kMessageSleepMs)));
    }
    // The planned time becomes the next mark, so lateness does not add up over many waits.
    base_ = deadline;
  }

  TForm1& form_;
  std::uint32_t base_;
  CreditLayout layout_;
  std::vector<std::string> block_;
  Picture text_;
  Picture blend_;
};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

void RunCreditScript(TForm1& form, std::string_view name) {
  const std::vector<std::string> lines = LoadDataLines(form, Trimmed(name));
  if (lines.empty()) return;
  // Cleared only after the lines are known to exist; a missing or empty script leaves the state
  // and the run mode untouched.
  form.modes.credits = {};
  form.flags.run_mode = shell::kModeRoll;
  CreditRoll(form).Run(lines);
  form.flags.run_mode = shell::kModeScript;
}

void RunScrollingCredits(TForm1& form) {
  constexpr int kColumnWidth = 420;
  constexpr int kLineStep = 24;
  constexpr int kTextHeight = 20;
  constexpr int kWindowHeight = 560;
  constexpr int kLeft = 270;
  constexpr int kTop = 20;
  constexpr int kLastOffset = 240;  // the last window leaves the final lines in view
  SetPanelLocked(form, true);
  form.modes.credits = {};
  form.flags.run_mode = shell::kModeScrollRoll;
  std::vector<std::string> lines = LoadDataLines(form, "sroll");
  const auto end = std::ranges::find(lines, "}");
  lines.erase(end, lines.end());
  const int count = static_cast<int>(lines.size());

  Picture column;
  // At least one row, so that an empty list still gives a usable picture.
  column.Resize(kColumnWidth, std::max(kLineStep * count, 1));
  for (int i = 0; i < count; ++i) {
    text::DrawTextAt(form, column, 0, kLineStep * i, lines[static_cast<std::size_t>(i)],
                     kTextHeight, {255, 255, 255});
  }
  auto& screen = form.screen;
  screen.display_buffer.Fill(0, 0, 0);
  render::PresentDisplay(form);
  Picture window;
  window.Resize(kColumnWidth, kWindowHeight);
  auto show = [&](int y) {
    // Near the end the window reaches past the column: at the last offset 240 rows hold text and
    // the other 320 must be black.
    window.Fill(0, 0, 0);
    CopyRect(column, 0, y, kColumnWidth, kWindowHeight, window, 0, 0);
    CopyRect(window, 0, 0, kColumnWidth, kWindowHeight, screen.pb, kLeft, kTop);
    render::PresentPB(form);
  };
  render::StartPacing(form);
  for (int y = 0; y < kLineStep * count - kLastOffset;) {
    show(y);
    form.platform.ProcessMessages();
    if (Stopped(form)) break;
    // One pixel per 30 ms period, more after a late frame.
    y += render::PaceFrame(form, kRollFramePeriodMs);
  }
  // Frame steps can jump over the last offset, so it is shown once more exactly. A list of ten
  // lines or fewer never enters the loop and gets this single view from row 0.
  show(std::max(kLineStep * count - kLastOffset, 0));
  sound::StopMusic(form);
  form.flags.run_mode = shell::kModeScript;
  SetPanelLocked(form, false);
}

void RunEndingCredits(TForm1& form) {
  constexpr int kTextWidth = 320;
  constexpr int kLineStep = 32;
  constexpr int kTextHeight = 30;
  constexpr int kLead = 600;          // the first line starts one screen below the top
  constexpr int kPictureExtra = 580;  // the last line's lower part is cut off, as it always was
  constexpr int kColumnWidth = 256;
  constexpr int kColumnX = 544;
  constexpr int kSourceX = 64;
  constexpr int kBand = 128;
  constexpr int kBottomBandEnd = 479;
  constexpr int kScrollStep = 2;
  const std::vector<std::string> lines = LoadDataLines(form, "endroll");
  if (lines.empty()) return;
  const auto step_ms =
      static_cast<std::uint32_t>(std::max(script::ParseCommandNumber(lines[0]), 0));
  // Picture lines up to the first "*" line, then the credits up to the next.
  auto at = std::find_if(lines.begin() + 1, lines.end(),
                         [](const std::string& line) { return line.starts_with('*'); });
  // Steps over the "*" line itself; the end iterator must not be advanced.
  if (at != lines.end()) ++at;
  const auto credits_end =
      std::find_if(at, lines.end(), [](const std::string& line) { return line.starts_with('*'); });
  const std::vector<std::string> credits(at, credits_end);
  const int count = static_cast<int>(credits.size());

  Picture text;
  text.Resize(kTextWidth, kLineStep * count + kPictureExtra);
  // Lines are centred on the part of the picture the column shows.
  constexpr int kColumnCentre = kSourceX + kColumnWidth / 2;
  for (int i = 0; i < count; ++i) {
    const std::string& line = credits[static_cast<std::size_t>(i)];
    const int width = text::MeasureText(form, line, kTextHeight);
    text::DrawTextAt(form, text, kColumnCentre - width / 2, kLead + kLineStep * i, line,
                     kTextHeight, {255, 255, 255});
  }
  Picture column;
  column.Resize(kColumnWidth, render::kScreenHeight);
  // Text pixels of a band row take a grey that darkens towards the edge.
  auto darken_row = [&column](int row, int grey) {
    std::uint8_t* p = column.Row(row);
    for (int x = 0; x < kColumnWidth; ++x, p += 3) {
      // The column holds white text on black, so one nonzero byte is enough to tell a text pixel.
      if (p[0] != 0) p[0] = p[1] = p[2] = static_cast<std::uint8_t>(grey);
    }
  };
  form.modes.credits = {};
  for (int y = 0; y < kLineStep * count + kLead; y += kScrollStep) {
    // Taken before drawing, so that the drawing time is part of the step.
    const std::uint32_t deadline = form.platform.TickCount() + step_ms;
    column.Fill(0, 0, 0);
    CopyRect(text, kSourceX, y, kColumnWidth, render::kScreenHeight, column, 0, 0);
    for (int k = 0; k < kBand; ++k) {
      // Rows 0 and 479 get grey 0, rows 127 and 352 get 254, so lines fade in at the bottom and
      // out at the top.
      darken_row(k, 2 * k);
      darken_row(kBottomBandEnd - k, 2 * k);
    }
    CopyRect(column, 0, 0, kColumnWidth, render::kScreenHeight, form.screen.pb, kColumnX, 0);
    render::PresentPB(form);
    render::WaitUntil(form, deadline);
    if (Stopped(form)) break;
  }
}

}  // namespace vrd::modes
