// The credit script of "roll ": command lines ("*" or "@" and a keyword) and
// text lines gathered into blocks, and where a block's lines are placed.
#pragma once

#include <string>
#include <string_view>

namespace vrd::modes {

struct CreditLine {
  bool is_command = false;
  std::string keyword;        // upper-cased, at most 10 characters
  std::string_view argument;  // the rest of a command line, or the text line itself
};

CreditLine ParseCreditLine(std::string_view line);

// The commands a credit script knows; any other keyword is passed over.
enum class CreditCommand {
  kUnknown,
  kMusic,
  kGra,
  kWin,
  kPut,
  kEra,
  kReset,
  kHook,
  kWait,
  kCenter
};
CreditCommand CreditCommandOf(std::string_view keyword);

// "GRA": a picture name, and after a comma the effect (1 when none is given).
struct CreditPicture {
  std::string_view name;
  int effect = 1;
};
CreditPicture ParseCreditPicture(std::string_view argument);

// The text rectangle and how a block sits in it.
struct CreditLayout {
  int x1 = 200;
  int y1 = 200;
  int x2 = 600;  // exclusive
  int y2 = 600;  // exclusive
  bool centre_x = true;
  bool right = false;
  bool centre_y = true;
  int Width() const { return x2 - x1; }
  int Height() const { return y2 - y1; }
};

inline constexpr int kCreditLineHeight = 32;

// "CENTER": "x" centres lines, "r" right-aligns them, "y" centres the block
// vertically; letters not given fall back to left and top.
void ApplyCenter(CreditLayout& layout, std::string_view letters);
// "WIN": x1, y1, x2, y2. False (layout unchanged) when the rectangle is empty.
bool ApplyWindow(CreditLayout& layout, std::string_view arguments);

// Top-left corner of line `index` of a block of `count` lines within the
// rectangle, for a line `text_width` pixels wide.
int CreditLineX(const CreditLayout& layout, int text_width);
int CreditLineY(const CreditLayout& layout, int index, int count);

}  // namespace vrd::modes
