#include "engine/script/commands.h"

#include <array>

#include "engine/script/command_table.h"
#include "engine/script/interpreter.h"
#include "engine/script/script_loader.h"
#include "engine/script/script_search.h"
#include "engine/shell/tform1.h"

namespace vrd::script {
namespace {

// Result code of each command whose effect is not built yet, in table order.
constexpr std::array<int, 61> kPendingResult = {
    0, 0, 0, 0, 0, 1, 1, 1, 1, 1,  //  0- 9
    0, 0, 1, 0, 1, 1, 1, 1, 0, 0,  // 10-19
    0, 1, 0, 0, 0, 0, 0, 0, 1, 1,  // 20-29
    0, 0, 1, 1, 0, 0, 0, 1, 0, 1,  // 30-39
    1, 1, 0, 1, 1, 1, 0, 0, 0, 1,  // 40-49
    0, 0, 1, 0, 1, 1, 1, 1, 1, 1,  // 50-59
    1};                            // 60

std::string_view Arguments(const TForm1& form, std::size_t offset) {
  const std::string_view line = form.script.Line();
  return offset < line.size() ? line.substr(offset) : std::string_view{};
}

}  // namespace

int ParseCommandNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::uint32_t value = 0;  // wraps like 32-bit arithmetic instead of overflowing
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
  }
  return static_cast<int>(negative ? 0u - value : value);
}

void RunAssignment(TForm1& form, std::string_view statement) {
  // Expressions and assignments arrive with the value evaluator.
}

int ExecuteCommand(TForm1& form, int number) {
  ScriptState& state = form.script;
  switch (number) {
    case 3:  // "go "
      JumpToLabel(state, Arguments(form, 4));
      return kContinueStep;
    case 15:  // "end"
      ReturnToCaller(form);
      return kEndStep;
    case 24:  // "movie ": no effect
    case 38:  // "return ": no effect
      return kContinueStep;
    case 57:  // "chgprm": no effect
      return kEndStep;
    case 28: {  // "sleep "
      const int ticks = ParseCommandNumber(Arguments(form, 7)) / 30;
      form.flags.sleep_ticks = ticks == 0 ? -1 : ticks;
      return kEndStep;
    }
    case 36:  // "backto"
      form.values.table.S(10) = state.script_pos;
      return kContinueStep;
    case 49:  // "exitgame"
      form.Close();
      return kEndStep;
    case 51:  // "tw_set "
      form.flags.text_window_shown = ParseCommandNumber(Arguments(form, 8)) != 0 ? 1 : 0;
      return kContinueStep;
    default:
      if (number < 0 || number >= static_cast<int>(kPendingResult.size())) return kContinueStep;
      return kPendingResult[number];
  }
}

}  // namespace vrd::script
