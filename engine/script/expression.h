// The script's integer expressions, conditions and assignment statements,
// evaluated over Shift-JIS (CP932) text. Failures are values: an invalid
// expression is 0, a malformed assignment changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/script/value_table.h"
#include "engine/shell/engine_random.h"

namespace vrd {
class TForm1;
}

namespace vrd::script {

// What the evaluator reads and writes. Kept apart from the engine object so the
// evaluator can run over bare values in tests and fuzzing.
struct ExpressionContext {
  ScriptValues& values;
  shell::EngineRandom& random;
  // Called after every assignment to S000 or S028: the button panel's enabled
  // buttons follow those two values at once. May be empty.
  std::function<void()> panel_value_assigned;
};

struct ExpressionScan {
  std::int32_t value = 0;
  // Offset of the character the scan stopped at: a stop character, the
  // character that made the expression invalid, or the end of the text.
  std::size_t stop = 0;
  // False when a character named no number, operator or value: the value is 0.
  bool valid = true;
};

// Evaluates the expression at the start of `text` strictly from left to right.
// A NUL byte ends the text.
ExpressionScan ScanExpr(const ExpressionContext& context, std::string_view text);
std::int32_t EvalExpr(const ExpressionContext& context, std::string_view text);

// A condition, optionally starting with "(" and ending at ")".
bool EvalCondition(const ExpressionContext& context, std::string_view text);

// One or more assignments separated by ";".
void ExecAssign(const ExpressionContext& context, std::string_view text);

// Whether evaluating the text would meet an invalid expression (which gives 0
// without a word) or, for an assignment, a statement that names no target.
// Nothing is evaluated against the engine's values; random draws are the
// checker's own.
bool IsValidExpression(std::string_view text);
// Every part of the condition is read, also those "&" and "|" would skip.
bool IsValidCondition(std::string_view text);
bool IsValidAssignment(std::string_view text);

// The same over the engine's values and generator; S000 and S028 refresh the
// button panel.
std::int32_t EvalExpr(TForm1& form, std::string_view text);
bool EvalCondition(TForm1& form, std::string_view text);
void ExecAssign(TForm1& form, std::string_view text);

}  // namespace vrd::script
