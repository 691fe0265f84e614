#include "engine/render/picture_commands.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/archive/ascii.h"
#include "engine/picture/picture_loader.h"
#include "engine/render/layers.h"
#include "engine/render/screen_update.h"
#include "engine/script/commands.h"
#include "engine/script/expression.h"
#include "engine/shell/tform1.h"

namespace vrd::render {
namespace {

// Clips one axis of a copy of `length` pixels from `from` in a source of
// `from_size` to `to` in a target of `to_size`: the source first, then the
// target, each start moving its partner along. Script values reach here
// unchecked, so the sums are taken in 64 bits; what remains fits the pictures.
struct Span {
  int from = 0;
  int to = 0;
  int length = 0;
};
Span ClipSpan(std::int64_t from, std::int64_t to, std::int64_t length, int from_size, int to_size) {
  if (from < 0) {
    length += from;
    to -= from;
    from = 0;
  }
  length = std::min(length, from_size - from);
  if (to < 0) {
    length += to;
    from -= to;
    to = 0;
  }
  length = std::min(length, to_size - to);
  if (length <= 0) return {};
  return {static_cast<int>(from), static_cast<int>(to), static_cast<int>(length)};
}

// Draws the rectangle (sx, sy, width, height) of `source` onto `PB` at (x, y),
// clipped to both; with `skip_cyan`, pixels of the key colour are left out.
void DrawOntoPB(TForm1& form, const Picture& source, std::int64_t sx, std::int64_t sy,
                std::int64_t width, std::int64_t height, std::int64_t x, std::int64_t y,
                bool skip_cyan) {
  Picture& pb = form.screen.pb;
  const Span columns = ClipSpan(sx, x, width, source.width, pb.width);
  const Span rows = ClipSpan(sy, y, height, source.height, pb.height);
  if (columns.length <= 0 || rows.length <= 0) return;
  for (int row = 0; row < rows.length; ++row) {
    const std::uint8_t* from =
        source.Row(rows.from + row) + static_cast<std::size_t>(columns.from) * 3;
    std::uint8_t* to = pb.Row(rows.to + row) + static_cast<std::size_t>(columns.to) * 3;
    if (!skip_cyan) {
      std::memcpy(to, from, static_cast<std::size_t>(columns.length) * 3);
      continue;
    }
    for (int column = 0; column < columns.length; ++column, from += 3, to += 3) {
      const bool key = from[0] == 255 && from[1] == 255 && from[2] == 0;
      if (!key) std::memcpy(to, from, 3);
    }
  }
}

// Splits "a,b,c" at commas (at most `count` fields).
std::vector<std::string_view> SplitFields(std::string_view text, std::size_t count) {
  std::vector<std::string_view> fields;
  while (fields.size() + 1 < count) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) break;
    fields.push_back(text.substr(0, comma));
    text.remove_prefix(comma + 1);
  }
  fields.push_back(text);
  return fields;
}

}  // namespace

void CommandGra(TForm1& form, std::string_view arguments) {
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
  return {arguments.substr(0, comma), arguments.substr(comma + 1)};
}

std::string_view DirectPictureName(std::string_view arguments) {
  return SplitFields(arguments, 4)[0].substr(0, 32);
}

std::vector<std::string> PtsetExpressions(std::string_view arguments) {
  std::string text = AsciiUpper(arguments);
  std::replace(text.begin(), text.end(), '\t', ' ');
  std::vector<std::string> expressions;
  for (const std::string_view field : SplitFields(text, 6)) expressions.emplace_back(field);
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
    std::fill(work.pixels.begin(), work.pixels.end(), 0);
    const int rows = std::min(second.height, work.height);
    const std::size_t bytes = std::min(second.stride(), work.stride());
    for (int y = 0; y < rows; ++y) std::memcpy(work.Row(y), second.Row(y), bytes);
  }
  form.values.table.S(sys::kSecondPartsSheet) = 1;
}

void CommandPtset(TForm1& form, std::string_view arguments) {
  const std::vector<std::string> fields = PtsetExpressions(arguments);
  int numbers[6] = {};
  for (std::size_t i = 0; i < fields.size() && i < 6; ++i) {
    numbers[i] = script::EvalExpr(form, fields[i]);
  }
  const auto [x1, y1, x2, y2, x, y] = numbers;
  DrawOntoPB(form, form.screen.parts_sheet, x1, y1, std::int64_t{x2} - x1, std::int64_t{y2} - y1, x,
             y, /*skip_cyan=*/true);
  PresentPB(form);
}

void CommandDirect(TForm1& form, std::string_view arguments) {
  const std::uint32_t start = form.platform.TickCount();
  form.script.running = 0;
  const auto fields = SplitFields(arguments, 4);
  const std::string_view name = DirectPictureName(arguments);
  auto number = [&](std::size_t i) {
    return i < fields.size() ? script::ParseCommandNumber(fields[i]) : 0;
  };
  const int wait_ms = number(1);
  // A picture that is not found leaves the parts sheet as it was, and that
  // sheet is what is drawn.
  Picture& sheet = form.screen.parts_sheet;
  archive::LoadPicture(form.archives, name, sheet);
  DrawOntoPB(form, sheet, 0, 0, sheet.width, sheet.height, number(2), number(3),
             /*skip_cyan=*/false);
  PresentPB(form);
  // Messages keep flowing while the picture stays up; the load time counts.
  while (!form.Closed() && static_cast<std::int32_t>(form.platform.TickCount() - start) < wait_ms) {
    form.platform.ProcessMessages();
    const auto left = static_cast<std::uint32_t>(
        wait_ms - static_cast<std::int32_t>(form.platform.TickCount() - start));
    form.platform.Sleep(std::min<std::uint32_t>(left, 10));
  }
  form.script.running = 1;
}

void CommandFix(TForm1& form) {
  Screen& screen = form.screen;
  screen.composite = screen.pb;
  form.values.table.S(sys::kLayerFlags) = kLayerNone;
  screen.display_buffer = screen.composite;
}

void CommandUpdate(TForm1& form) {
  ComposeWindow(form);
  PresentDisplay(form);
}

// Filled in with transitions, animation, objects and effects.
void CommandAnim(TForm1& /*form*/, std::string_view /*name*/, bool /*quick*/) {}
void CommandObject(TForm1& /*form*/, std::string_view /*arguments*/) {}
void CommandScroll(TForm1& /*form*/, std::string_view /*arguments*/) {}
void CommandEffect(TForm1& /*form*/, std::string_view /*arguments*/) {}

}  // namespace vrd::render
