// "effect" and "scroll ": timed screen effects that are not transitions.
#include "engine/render/effects.h"

#include <algorithm>
#include <string>

#include "engine/archive/ascii.h"
#include "engine/picture/picture_loader.h"
#include "engine/render/effect_loop.h"
#include "engine/render/layers.h"
#include "engine/render/pacing.h"
#include "engine/render/picture_commands.h"
#include "engine/render/picture_copy.h"
#include "engine/render/pixel_ops.h"
#include "engine/render/screen.h"
#include "engine/render/transition.h"
#include "engine/render/window_mover.h"
#include "engine/script/command_args.h"
#include "engine/script/commands.h"
#include "engine/script/script_loader.h"
#include "engine/script/script_search.h"
#include "engine/shell/tform1.h"

namespace vrd::render {
namespace {

// Fields past this one are not read.
constexpr std::size_t kLastField = 199;
// Field 0 is the "N" itself, so a negative line gives at most 99 steps.
constexpr std::size_t kLastNegativeField = 99;

// Splits at commas and keeps empty fields, which the line parsers use as end marks; "N,100," gives
// "N", "100" and an empty field. The views point into `line`, so its text must outlive them.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  while (fields.size() <= kLastField) {
    const std::size_t comma = line.find(',');
    fields.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  return fields;
}

int Number(std::string_view field) {
  return script::ParseCommandNumber(field);
}

// False once the list is full. The parsers then give up their line, and later lines add nothing
// either, so a long section is cut rather than refused.
bool Add(std::vector<EffectStep>& steps, const EffectStep& step) {
  if (steps.size() >= kMaxEffectSteps) return false;
  steps.push_back(step);
  return true;
}

// "F" tokens: "F" shows the picture, "Frgb" fills with a colour, "Frgbw"
// tints towards it by weight level(w). Tokens of other lengths have no
// meaning of their own; they show the picture for their time.
EffectStep FlashStep(std::string_view token, int duration) {
  const auto level = [&token](std::size_t i) { return SolidColourLevel(token[i]); };
  switch (token.size()) {
    case 4:
      return {kEffectFill, duration, EffectColour(level(1), level(2), level(3)), 0};
    case 5:
      return {kEffectTint, duration, EffectColour(level(1), level(2), level(3)), level(4)};
    default:
      return {kEffectShowPicture, duration, 0, 0};
  }
}

// Fields come in pairs of token and duration, starting with the line's first field:
// "F,100,F900,50" shows the picture for 100 ms, then a colour for 50 ms. A last token without a
// duration gets 0; an empty token or one not starting with F ends the line.
void ParseFlashLine(const std::vector<std::string_view>& fields, std::vector<EffectStep>& steps) {
  for (std::size_t i = 0; i < fields.size(); i += 2) {
    const std::string_view token = fields[i];
    if (token.empty() || token.front() != 'F') return;
    const int duration = i + 1 < fields.size() ? Number(fields[i + 1]) : 0;
    if (!Add(steps, FlashStep(token, duration))) return;
  }
}

// Each field after the first is a duration, and odd ones are negative: "N,80,40,80" gives negative
// for 80 ms, picture for 40 and negative for 80. The first empty field ends the line.
void ParseNegativeLine(const std::vector<std::string_view>& fields,
                       std::vector<EffectStep>& steps) {
  for (std::size_t i = 1; i < fields.size() && i <= kLastNegativeField; ++i) {
    if (fields[i].empty()) return;
    const int kind = i % 2 == 1 ? kEffectNegative : kEffectShowPicture;
    if (!Add(steps, {kind, Number(fields[i]), 0, 0})) return;
  }
}

// One duration serves every move on the line: "S,40,5,0,-5,0" gives the moves (5, 0) and (-5, 0),
// each held for 40 ms. A distance without its partner is ignored.
void ParseShakeLine(const std::vector<std::string_view>& fields, std::vector<EffectStep>& steps) {
  if (fields.size() < 2) return;
  const int duration = Number(fields[1]);
  for (std::size_t i = 2; i + 1 < fields.size(); i += 2) {
    if (fields[i].empty() || fields[i + 1].empty()) return;
    if (!Add(steps, {kEffectMoveWindow, duration, Number(fields[i]), Number(fields[i + 1])})) {
      return;
    }
  }
}

// Every byte v becomes 255 - v.
void MakeNegative(const Picture& from, Picture& to) {
  to.Resize(from.width, from.height);
  std::transform(from.pixels.begin(), from.pixels.end(), to.pixels.begin(),
                 [](std::uint8_t v) { return static_cast<std::uint8_t>(255 - v); });
}

// Copies rather than moves, so the work buffer keeps its pixels and a negative made once can be
// shown again.
void ShowWork(TForm1& form) {
  form.screen.pb = form.screen.work_buffer;
  PresentPB(form);
}

// Plays the steps in order, deriving each image from display_buffer, which no case here writes to.
// That lets one negative serve many steps and lets the closing PresentDisplay bring back the
// original picture.
void RunSteps(TForm1& form, const std::vector<EffectStep>& steps) {
  Screen& screen = form.screen;
  WindowMover mover(form);
  StartPacing(form);
  bool negative_made = false;
  for (const EffectStep& step : steps) {
    if (form.Closed()) break;
    // The colour is packed with red in bits 16 to 23, green in 8 to 15 and blue lowest. A move
    // step uses value1 as its x distance instead, and these three are then unused.
    const auto red = static_cast<std::uint8_t>(step.value1 >> 16);
    const auto green = static_cast<std::uint8_t>(step.value1 >> 8);
    const auto blue = static_cast<std::uint8_t>(step.value1);
    switch (step.kind) {
      case kEffectMoveWindow:
        mover.MoveBy(step.value1, step.value2);
        break;
      case kEffectShowPicture:
        PresentDisplay(form);
        break;
      case kEffectFill:
        screen.pb.Fill(blue, green, red);
        PresentPB(form);
        break;
      case kEffectTint:
        // Both buffers start as the flat colour, then CrossFade mixes it with the display picture
        // by the step's weight. This overwrites previous_screen.
        screen.previous_screen.Fill(blue, green, red);
        screen.work_buffer.Fill(blue, green, red);
        CrossFade(screen.previous_screen, screen.display_buffer, step.value2, screen.work_buffer);
        ShowWork(form);
        negative_made = false;  // the work buffer holds the tint now
        break;
      case kEffectNegative:
        if (!negative_made) MakeNegative(screen.display_buffer, screen.work_buffer);
        negative_made = true;
        ShowWork(form);
        break;
      default:
        break;
    }
    // A negative duration counts as 0; without the clamp the cast would turn -1 into a wait of
    // over 49 days.
    PaceFrame(form, static_cast<std::uint32_t>(std::max(step.duration_ms, 0)));
  }
  // Also reached when the form closes during the steps, so the window is put back on that path
  // too.
  PresentDisplay(form);
  mover.Restore();
}

}  // namespace

void ParseEffectLine(std::string_view line, std::vector<EffectStep>& steps) {
  if (line.empty()) return;
  const std::vector<std::string_view> fields = Fields(line);
  switch (line.front()) {
    case 'F':
      ParseFlashLine(fields, steps);
      break;
    case 'N':
      ParseNegativeLine(fields, steps);
      break;
    case 'S':
      ParseShakeLine(fields, steps);
      break;
    default:
      break;
  }
}

// The steps under the line ":name", compared as a whole line ignoring ASCII case, up to the next
// line starting with a colon. nullopt means there is no such label; a label with no usable lines
// gives an empty list.
std::optional<std::vector<EffectStep>> EffectSection(std::span<const std::uint8_t> data,
                                                     std::string_view name) {
  const std::string label = ":" + AsciiUpper(name);
  const auto size = static_cast<std::int32_t>(data.size());
  std::int32_t at = 0;
  while (at < size && AsciiUpper(script::LineAt(data, at)) != label) {
    at = script::NextLine(data, at);
  }
  if (at >= size) return std::nullopt;
  std::vector<EffectStep> steps;
  for (at = script::NextLine(data, at); at < size; at = script::NextLine(data, at)) {
    const std::string_view line = script::LineAt(data, at);
    if (line.starts_with(':')) break;
    ParseEffectLine(line, steps);
  }
  return steps;
}

// The effect script goes to the Data target, where EffectSection then searches it. A failed load
// or an unknown name leaves the screen as it was.
void CommandEffect(TForm1& form, std::string_view arguments) {
  if (!script::LoadScript(form, kEffectScript, script::ScriptTarget::Data)) return;
  const auto steps = EffectSection(form.script.Data(), arguments);
  if (!steps) return;
  RunSteps(form, *steps);
}

void CommandScroll(TForm1& form, std::string_view arguments) {
  const auto fields = script::SplitFields(arguments, 4);
  const auto number = [&fields](std::size_t i) {
    return i < fields.size() ? Number(fields[i]) : 0;
  };
  const int direction = number(1);
  const int period = number(2);
  const int transition = number(3);

  PanelBusyMark panel(form);
  Picture picture;
  if (!archive::LoadPicture(form.archives, ScrollPictureName(arguments), picture)) return;
  // Set only after the picture has loaded, so the early return above leaves the run mode as it
  // was.
  form.flags.run_mode = shell::kModeScroll;

  struct Path {
    int x, y, dx, dy, length;
  };
  // The distance the view can travel, in pixels. It is zero or negative when the picture is no
  // larger than the screen, and the loop below then does not run.
  const int wide = picture.width - kScreenWidth;
  const int tall = picture.height - kScreenHeight;
  // Start corner, movement per step and number of steps. With `tall` 600, direction 0 starts at y
  // 600 and reaches y 0 at step 600. An unknown direction stays at the top left corner.
  const Path path = [&]() -> Path {
    switch (direction) {
      case 0:
        return {0, tall, 0, -1, tall};  // upwards
      case 1:
        return {0, 0, 1, 0, wide};  // to the right
      case 2:
        return {0, 0, 0, 1, tall};  // downwards
      case 3:
        return {wide, 0, -1, 0, wide};  // to the left
      default:
        return {0, 0, 0, 0, 0};
    }
  }();
  Screen& screen = form.screen;
  const auto copy_at = [&](std::int64_t step, Picture& target) {
    CopyArea(picture, path.x + step * path.dx, path.y + step * path.dy, kScreenWidth, kScreenHeight,
             target, 0, 0);
  };

  // The old picture is saved before the start view replaces it in display_buffer, so that the
  // transition has both.
  screen.previous_screen = screen.display_buffer;
  copy_at(0, screen.display_buffer);
  RunTransition(form, transition);

  StartPacing(form);
  EffectBusyScope busy(form);
  for (std::int64_t i = 0; i < path.length && !form.Closed();) {
    copy_at(i, screen.pb);
    PresentPB(form);
    form.platform.ProcessMessages();
    // The click arrives through ProcessMessages just above. Breaking here skips the rest of the
    // movement but not the end position below.
    if (form.flags.abort_request != shell::kAbortNone) break;
    // PaceFrame's result is the number of steps to advance, so the view may move several pixels at
    // once and pass over the last one; the copy after the loop settles the final position.
    i += PaceFrame(form, static_cast<std::uint32_t>(std::max(period, 0)));
  }
  // Ended by hand so that the modal and effect marks are already clear when the run mode returns
  // to script and the end view is shown; the destructor's second call only writes the same zeros.
  busy.End();
  form.flags.run_mode = shell::kModeScript;
  // The end position, also after a click.
  copy_at(std::max(path.length, 0), screen.display_buffer);
  PresentDisplay(form);
}

}  // namespace vrd::render
