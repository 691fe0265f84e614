// The options of the pending choice, and the record of choices made.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vrd::script {

inline constexpr int kMaxChoices = 32;
inline constexpr std::size_t kMaxCaptionBytes = 64;
inline constexpr int kMaxRecordedChoices = 4096;
inline constexpr int kChoiceRowHeight = 42;

struct ChoiceRect {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  // Inside, borders excluded.
  bool StrictlyContains(int x, int y) const { return x1 < x && x < x2 && y1 < y && y < y2; }
};

struct ChoiceOption {
  std::string caption;  // CP932, at most 64 bytes
  std::int32_t body_offset = 0;
  bool enabled = true;
  ChoiceRect hit;    // clickable areas, and captions in full-screen text
  ChoiceRect label;  // clickable areas: where the caption box is drawn
};

struct ChoiceTable {
  std::array<ChoiceOption, kMaxChoices> options{};
  int count = 0;
  int hovered = 0;           // 0 none, else 1-based
  std::uint32_t serial = 0;  // counts the choices built, to tell one from the next
  std::int32_t end_offset = 0;
  // Caption-list box in the message-window layout.
  int box_left = 0;
  int box_top = 0;
  int box_width = 0;
  // Where the pointer was last seen, for the first hover of a new choice.
  int pointer_x = -1;
  int pointer_y = -1;
};

struct ChoiceRecord {
  std::array<std::uint8_t, kMaxRecordedChoices> chosen{};
  std::string start_script;  // the running script when recording began
};

}  // namespace vrd::script
