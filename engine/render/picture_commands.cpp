/*
 * Carries out the script's picture, parts and screen commands by parsing their arguments and
 * working on the buffers in the form's screen. Layer commands are handed on to PictureCommand and
 * ClearSlots, while parts and direct pictures are copied straight onto PB and presented. The name
 * and expression helpers are separate functions, so a command and other callers read the same text
 * in the same way. The parts sheet is shared: what one command loads there is what a later one
 * draws from.
 */
#include "engine/render/picture_commands.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/archive/ascii.h"
#include "engine/picture/picture_loader.h"
#include "engine/render/layers.h"
#include "engine/render/picture_copy.h"
#include "engine/render/screen_update.h"
#include "engine/script/command_args.h"
#include "engine/script/commands.h"
#include "engine/script/expression.h"
#include "engine/shell/tform1.h"

namespace vrd::render {
namespace {

// Draws the rectangle (sx, sy, width, height) of `source` onto `PB` at (x, y),
// clipped to both; with `skip_cyan`, pixels of the key colour are left out.
void DrawOntoPB(TForm1& form, const Picture& source, std::int64_t sx, std::int64_t sy,
                std::int64_t width, std::int64_t height, std::int64_t x, std::int64_t y,
                bool skip_cyan) {
  CopyArea(source, sx, sy, width, height, form.screen.pb, x, y, skip_cyan);
}

}  // namespace

void CommandGra(TForm1& form, std::string_view arguments) {
  // The flag lives in the screen state and outlasts the command, so both picture commands set it
  // before PictureCommand reads it.
  form.screen.defer_update = false;
  PictureCommand(form, arguments);
}

void CommandGrb(TForm1& form, std::string_view arguments) {
  form.screen.defer_update = true;
  PictureCommand(form, arguments);
}

void CommandClrb(TForm1& form, std::string_view arguments) {
  ClearSlots(form, arguments);
}

std::vector<std::string_view> PartsSheetNames(std::string_view arguments) {
  const std::size_t comma = arguments.find(',');
  if (comma == std::string_view::npos) return {arguments};
  // Split at the first comma only, so further commas stay in the second name. The results are
  // views into the arguments and must not outlive them.
  return {arguments.substr(0, comma), arguments.substr(comma + 1)};
}

AnimationCommandText SplitAnimationCommand(std::string_view text_after_word) {
  const bool quick = text_after_word.starts_with('q');
  // The "q" has to go first, so that the separator is at the front when AfterSeparator looks for
  // it.
  if (quick) text_after_word.remove_prefix(1);
  return {quick, script::AfterSeparator(text_after_word)};
}

std::string_view AnimationName(std::string_view arguments) {
  return script::SplitFields(arguments, 2)[0];
}

std::string_view ScrollPictureName(std::string_view arguments) {
  return script::SplitFields(arguments, 2)[0];
}

std::string_view ObjectPictureName(std::string_view arguments) {
  constexpr std::string_view kLoad = "load ";
  if (!StartsWithIgnoringAsciiCase(arguments, kLoad)) return {};
  const auto fields = script::SplitFields(arguments.substr(kLoad.size()), 2);
  // The name is the second field, after the object number; without one the result is empty.
  return fields.size() < 2 ? std::string_view{} : script::TrimLeadingBlanks(fields[1]);
}

std::string_view DirectPictureName(std::string_view arguments) {
  return script::SplitFields(arguments, 4)[0].substr(0, 32);
}

std::vector<std::string> PtsetExpressions(std::string_view arguments) {
  std::string text = AsciiUpper(arguments);
  std::replace(text.begin(), text.end(), '\t', ' ');
  // Owning strings are needed because the fields are views into the local text, which ends with
  // this function.
  std::vector<std::string> expressions;
  for (const std::string_view field : script::SplitFields(text, 6)) expressions.emplace_back(field);
  return expressions;
}

void CommandPartsLoad(TForm1& form, std::string_view arguments) {
  Screen& screen = form.screen;
  const std::vector<std::string_view> names = PartsSheetNames(arguments);
  archive::LoadPicture(form.archives, names[0], screen.parts_sheet);
  if (names.size() == 1) {
    form.values.table.S(sys::kSecondPartsSheet) = 0;
    return;
  }
  // The second sheet lives in the work buffer, which transitions use at full
  // screen size: it is loaded aside and copied in, clipped to the screen.
  Picture second;
  if (archive::LoadPicture(form.archives, names[1], second)) {
    Picture& work = screen.work_buffer;
    // Cleared first, so that a sheet smaller than the buffer is surrounded by zeros and not by
    // remains of a transition.
    std::fill(work.pixels.begin(), work.pixels.end(), 0);
    const int rows = std::min(second.height, work.height);
    const std::size_t bytes = std::min(second.stride(), work.stride());
    for (int y = 0; y < rows; ++y) std::memcpy(work.Row(y), second.Row(y), bytes);
  }
  form.values.table.S(sys::kSecondPartsSheet) = 1;
}

void CommandPtset(TForm1& form, std::string_view arguments) {
  const std::vector<std::string> fields = PtsetExpressions(arguments);
  // Expressions that are left out count as 0.
  int numbers[6] = {};
  for (std::size_t i = 0; i < fields.size() && i < 6; ++i) {
    numbers[i] = script::EvalExpr(form, fields[i]);
  }
  const auto [x1, y1, x2, y2, x, y] = numbers;
  // The script gives two corners, and the second lies just outside the area: x1 = 10 and x2 = 50
  // copy 40 columns. Subtracting in 64 bits keeps extreme script values from overflowing.
  DrawOntoPB(form, form.screen.parts_sheet, x1, y1, std::int64_t{x2} - x1, std::int64_t{y2} - y1, x,
             y, /*skip_cyan=*/true);
  PresentPB(form);
}

void CommandDirect(TForm1& form, std::string_view arguments) {
  const std::uint32_t start = form.platform.TickCount();
  // The script is marked as not running while messages are processed below, and is set back to 1
  // even when the window was closed meanwhile.
  form.script.running = 0;
  const auto fields = script::SplitFields(arguments, 4);
  const std::string_view name = DirectPictureName(arguments);
  auto number = [&](std::size_t i) {
    return i < fields.size() ? script::ParseCommandNumber(fields[i]) : 0;
  };
  const int wait_ms = number(1);
  // A picture that is not found leaves the parts sheet as it was, and that
  // sheet is what is drawn.
  Picture& sheet = form.screen.parts_sheet;
  // This replaces the sheet that "ptset " draws from, so later parts come from this picture until
  // another sheet is loaded.
  archive::LoadPicture(form.archives, name, sheet);
  DrawOntoPB(form, sheet, 0, 0, sheet.width, sheet.height, number(2), number(3),
             /*skip_cyan=*/false);
  PresentPB(form);
  // Messages keep flowing while the picture stays up; the load time counts.
  while (!form.Closed() && static_cast<std::int32_t>(form.platform.TickCount() - start) < wait_ms) {
    form.platform.ProcessMessages();
    const auto left = static_cast<std::uint32_t>(
        wait_ms - static_cast<std::int32_t>(form.platform.TickCount() - start));
    // Short sleeps keep messages flowing and let a closed window end the wait. The cap also covers
    // a deadline passed since the loop test, when the negative rest turns into a huge unsigned
    // number.
    form.platform.Sleep(std::min<std::uint32_t>(left, 10));
  }
  form.script.running = 1;
}

void CommandFix(TForm1& form) {
  Screen& screen = form.screen;
  // What PB shows becomes the new base picture, in the composite and then in the display buffer.
  // With the flags cleared, a later ComposeLayers draws no slot pictures; the recorded names are
  // left alone.
  screen.composite = screen.pb;
  form.values.table.S(sys::kLayerFlags) = kLayerNone;
  screen.display_buffer = screen.composite;
}

void CommandUpdate(TForm1& form) {
  // Composing comes first, so that what is presented includes the current state.
  ComposeWindow(form);
  PresentDisplay(form);
}

}  // namespace vrd::render
