// The chapter title of "subtitle": a title and a subtitle fading in from
// black to white straight on the window, in the Mincho face, then a pause.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/pacing.h"
#include "engine/render/screen.h"
#include "engine/shell/tform1.h"
#include "engine/text/system_text.h"
#include "engine/text/text.h"
#include "platform/text_codec.h"

namespace vrd::text {
namespace {

constexpr std::string_view kTitleFaceUtf8 = "ＭＳ 明朝";
// Offsets in the line: the title starts after "*subtitle " and ends at the
// first comma from offset 11 up to offset 49.
constexpr std::size_t kTitleStart = 10;
constexpr std::size_t kCommaFrom = 11;
constexpr std::size_t kCommaTo = 49;
constexpr std::uint32_t kLeadMs = 300;
constexpr std::uint32_t kHoldMs = 1500;
constexpr std::uint32_t kFadeFrameMs = 20;
constexpr int kFadeStep = 4;

struct TitleLine {
  std::string_view text;
  int y;
  int centre_width;  // the width the text is centred within, from x 0
};

// 72 pixels for at most 15 bytes, 32 for more than 23, else 48.
int TitleHeight(std::string_view text) {
  if (text.size() <= 15) return 72;
  if (text.size() > 23) return 32;
  return 48;
}

// Draws the text on a solid black box, as the window's text drawing with an
// opaque brush does, and shows it.
void DrawOnBlack(TForm1& form, const TitleLine& line, int x, int height, std::uint8_t level,
                 platform::fonts::Face* face) {
  render::Picture& pb = form.screen.pb;
  if (face == nullptr) return;
  const int width = MeasureText(line.text, height, false, *face);
  const int left = std::clamp(x, 0, pb.width);
  const int right = std::clamp(x + width, left, pb.width);
  const int bottom = std::clamp(line.y + height, 0, pb.height);
  for (int y = std::max(line.y, 0); y < bottom; ++y) {
    std::fill(pb.Row(y) + left * 3, pb.Row(y) + right * 3, std::uint8_t{0});
  }
  DrawTextAt(pb, x, line.y, line.text, {height, Rgb{level, level, level}, false}, *face);
}

void FadeIn(TForm1& form, const TitleLine& line, platform::fonts::Face* face) {
  const int height = TitleHeight(line.text);
  const int width = face != nullptr ? MeasureText(line.text, height, false, *face) : 0;
  const int x = (line.centre_width - width) / 2;
  for (int grey = 0; grey < 256 && !form.Closed();) {
    DrawOnBlack(form, line, x, height, static_cast<std::uint8_t>(grey), face);
    render::PresentPB(form);
    grey += kFadeStep * render::PaceFrame(form, kFadeFrameMs);
  }
  DrawOnBlack(form, line, x, height, 255, face);
  render::PresentPB(form);
}

}  // namespace

SubtitleTexts SplitSubtitle(std::string_view line) {
  if (line.size() <= kTitleStart) return {};
  const std::size_t search_end = std::min(line.size(), kCommaTo + 1);
  const std::size_t comma =
      search_end > kCommaFrom ? line.substr(0, search_end).find(',', kCommaFrom) : line.npos;
  if (comma == std::string_view::npos) return {line.substr(kTitleStart), {}};
  return {line.substr(kTitleStart, comma - kTitleStart), line.substr(comma + 1)};
}

void CommandSubtitle(TForm1& form, std::string_view line) {
  const SubtitleTexts texts = SplitSubtitle(line);
  form.flags.modal_busy = 1;
  std::optional<platform::fonts::Face> face =
      form.text.glyphs.fonts.OpenFace(platform::Utf8ToCp932Lossy(kTitleFaceUtf8));
  platform::fonts::Face* drawn_with = face ? &*face : nullptr;
  render::WaitFor(form, kLeadMs);
  render::StartPacing(form);
  // The title is centred within the left 640 pixels, the subtitle on the screen.
  FadeIn(form, {texts.title, 120, 640}, drawn_with);
  FadeIn(form, {texts.subtitle, 260, render::kScreenWidth}, drawn_with);
  render::WaitFor(form, kHoldMs);
  form.flags.modal_busy = 0;
  // The title stays on the window; the message window counts as hidden.
  form.flags.text_window_shown = 0;
}

}  // namespace vrd::text
