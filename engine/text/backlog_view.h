// What the two backlog views keep while they are open, and the arithmetic of
// the text backlog's list and scroll bar.
#pragma once

#include <algorithm>
#include <array>
#include <string>

#include "engine/render/picture.h"
#include "engine/text/system_text.h"

namespace vrd::text {

// Rows of the text backlog's list, 19 pixels apart from y 10, text from x 150.
inline constexpr int kBacklogRows = 29;
inline constexpr int kBacklogTop = 10;
inline constexpr int kBacklogRowPitch = 19;
inline constexpr int kBacklogTextX = 150;
inline constexpr int kBacklogTextHeight = 20;
// Lines one wheel notch, one arrow press moves.
inline constexpr int kBacklogWheelLines = 4;
inline constexpr int kBacklogArrowLines = 2;
// The scroll bar at x 690; its arrows and its track as the mouse finds them.
inline constexpr int kBacklogBarX = 690;
inline constexpr int kBacklogThumbX = 694;
inline constexpr int kBacklogBarLeft = 691;
inline constexpr int kBacklogBarRight = 721;
inline constexpr int kBacklogUpArrowTop = 10;
inline constexpr int kBacklogUpArrowBottom = 29;
inline constexpr int kBacklogDownArrowTop = 560;
inline constexpr int kBacklogDownArrowBottom = 579;
// The thumb's travel: 500 pixels, bottom at y 530.
inline constexpr int kThumbTravel = 500;
inline constexpr int kThumbBottom = 530;
// The voice icons' column, as clicks find it.
inline constexpr int kIconColumnLeft = 150;
inline constexpr int kIconColumnRight = 245;
inline constexpr int kIconColumnBottom = 560;
// How far the page backlog goes: the newest filed page is back 1.
inline constexpr int kPageBacklogFirstBack = 2;
inline constexpr int kPageBacklogDeepest = 20;

enum class BacklogDrag { None, UpArrow, DownArrow, Thumb };

struct BacklogView {
  int offset = 0;  // lines back from the newest
  std::array<std::string, kBacklogRows> row_voices;
  BacklogDrag drag = BacklogDrag::None;
  BacklogDrag hovered_arrow = BacklogDrag::None;  // UpArrow, DownArrow or None
  int hovered_row = -1;
  render::Picture background;
  render::Picture bar;
  render::Picture thumb;
  render::Picture voice_icon;
  // The list's glyphs, kept between scroll steps and openings.
  GlyphMemo glyphs;
};

struct PageBacklogView {
  int back = 0;
  // The layer flags of play, which showing filed pages changes.
  int play_layer_flags = 0;
};

// The offset range is 0 to this: the list never scrolls past its oldest line.
constexpr int MaxBacklogOffset(int line_count) {
  return std::max(0, line_count - kBacklogRows);
}
constexpr int ClampBacklogOffset(int offset, int line_count) {
  return std::clamp(offset, 0, MaxBacklogOffset(line_count));
}
// The log line in the list's top row.
constexpr int FirstBacklogLine(int line_count, int offset) {
  return std::max(0, line_count - offset - kBacklogRows);
}
// The thumb's top, or -1 while everything fits and there is no thumb.
constexpr int BacklogThumbTop(int line_count, int offset) {
  if (line_count <= kBacklogRows) return -1;
  return kThumbBottom - offset * kThumbTravel / (line_count - kBacklogRows);
}
// The offset that puts the thumb under the pointer at `y`.
constexpr int BacklogOffsetAtThumb(int line_count, int y) {
  const int t = std::clamp(y - 40, 0, kThumbTravel);
  return MaxBacklogOffset(line_count) * (kThumbTravel - t) / kThumbTravel;
}
// The list row under `y` in the icon column, or -1.
constexpr int BacklogIconRow(int x, int y) {
  if (x < kIconColumnLeft || x > kIconColumnRight || y < kBacklogTop || y > kIconColumnBottom) {
    return -1;
  }
  return std::min((y - kBacklogTop) / kBacklogRowPitch, kBacklogRows - 1);
}

}  // namespace vrd::text
