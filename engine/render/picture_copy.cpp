#include "engine/render/picture_copy.h"

#include <algorithm>
#include <cstring>

namespace vrd::render {
namespace {

// Clips one axis of a copy of `length` pixels from `from` in a source of
// `from_size` to `to` in a target of `to_size`: the source first, then the
// target, each start moving its partner along. What remains fits the pictures.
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

}  // namespace

void CopyArea(const Picture& source, std::int64_t sx, std::int64_t sy, std::int64_t width,
              std::int64_t height, Picture& target, std::int64_t x, std::int64_t y,
              bool skip_cyan) {
  const Span columns = ClipSpan(sx, x, width, source.width, target.width);
  const Span rows = ClipSpan(sy, y, height, source.height, target.height);
  if (columns.length <= 0 || rows.length <= 0) return;
  for (int row = 0; row < rows.length; ++row) {
    const std::uint8_t* from =
        source.Row(rows.from + row) + static_cast<std::size_t>(columns.from) * 3;
    std::uint8_t* to = target.Row(rows.to + row) + static_cast<std::size_t>(columns.to) * 3;
    if (!skip_cyan) {
      std::memmove(to, from, static_cast<std::size_t>(columns.length) * 3);
      continue;
    }
    for (int column = 0; column < columns.length; ++column, from += 3, to += 3) {
      const bool key = from[0] == 255 && from[1] == 255 && from[2] == 0;
      if (!key) std::memcpy(to, from, 3);
    }
  }
}

}  // namespace vrd::render
