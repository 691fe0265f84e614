/*
 * Turns the lines of a credit script into commands, arguments and a text layout, without drawing
 * anything. ParseCreditLine splits a line, CreditCommandOf looks up its keyword, and the argument
 * then goes to the parser for that command. ApplyCenter and ApplyWindow change the CreditLayout
 * that CreditLineX and CreditLineY read to place text inside its rectangle.
 */
#include "engine/modes/credit_script.h"

#include <array>
#include <utility>

#include "engine/archive/ascii.h"
#include "engine/script/commands.h"

namespace vrd::modes {

CreditLine ParseCreditLine(std::string_view line) {
  CreditLine parsed;
  if (line.empty() || (line.front() != '*' && line.front() != '@')) {
    parsed.argument = line;
    return parsed;
  }
  parsed.is_command = true;
  constexpr std::size_t kMaxKeyword = 10;
  std::size_t i = 1;
  // "*gra BG01,2" gives the keyword GRA and the argument "BG01,2". A keyword cut at ten characters
  // matches no command, as the longest has six.
  while (i < line.size() && line[i] != '\t' && line[i] != ' ' &&
         parsed.keyword.size() < kMaxKeyword) {
    parsed.keyword.push_back(AsciiUpper(line[i]));
    ++i;
  }
  while (i < line.size() && (line[i] == '\t' || line[i] == ' ')) ++i;
  // A view into `line`, so the caller's text must outlive the result.
  parsed.argument = line.substr(i);
  return parsed;
}

CreditCommand CreditCommandOf(std::string_view keyword) {
  constexpr std::pair<std::string_view, CreditCommand> kCommands[] = {
      {"MUSIC", CreditCommand::kMusic},  {"GRA", CreditCommand::kGra},
      {"WIN", CreditCommand::kWin},      {"PUT", CreditCommand::kPut},
      {"ERA", CreditCommand::kEra},      {"RESET", CreditCommand::kReset},
      {"HOOK", CreditCommand::kHook},    {"WAIT", CreditCommand::kWait},
      {"CENTER", CreditCommand::kCenter}};
  for (const auto& [word, command] : kCommands) {
    if (word == keyword) return command;
  }
  return CreditCommand::kUnknown;
}

CreditPicture ParseCreditPicture(std::string_view argument) {
  const std::size_t comma = argument.find(',');
  if (comma == std::string_view::npos) return {argument, 1};
  return {argument.substr(0, comma), script::ParseCommandNumber(argument.substr(comma + 1))};
}

void ApplyCenter(CreditLayout& layout, std::string_view letters) {
  layout.centre_x = layout.right = layout.centre_y = false;
  for (const char c : letters) {
    switch (AsciiUpper(c)) {
      case 'X':
        layout.centre_x = true;
        break;
      case 'R':
        layout.right = true;
        break;
      case 'Y':
        layout.centre_y = true;
        break;
      default:
        break;
    }
  }
}

bool ApplyWindow(CreditLayout& layout, std::string_view arguments) {
  std::array<int, 4> v{};
  std::size_t at = 0;
  for (int& value : v) {
    // Hands over the rest of the text, not one field, so number parsing has to stop at the comma.
    // Once the commas run out, `at` is the end and the remaining values come from empty text.
    value = script::ParseCommandNumber(arguments.substr(std::min(at, arguments.size())));
    const std::size_t comma = arguments.find(',', at);
    at = comma == std::string_view::npos ? arguments.size() : comma + 1;
  }
  if (v[2] <= v[0] || v[3] <= v[1]) return false;
  layout.x1 = v[0];
  layout.y1 = v[1];
  layout.x2 = v[2];
  layout.y2 = v[3];
  return true;
}

int CreditLineX(const CreditLayout& layout, int text_width) {
  if (layout.centre_x) return (layout.Width() - text_width) / 2;
  if (layout.right) return layout.Width() - text_width;
  return 0;
}

int CreditLineY(const CreditLayout& layout, int index, int count) {
  // Three lines in a height of 400 take 96, so they start at 152, 184 and 216.
  const int top = layout.centre_y ? (layout.Height() - count * kCreditLineHeight) / 2 : 0;
  return index * kCreditLineHeight + top;
}

}  // namespace vrd::modes
