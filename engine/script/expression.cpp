#include "engine/script/expression.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/shell/tform1.h"
#include "engine/ui/ui.h"
#include "platform/text_codec.h"

namespace vrd::script {
namespace {

// How many digits follow each notation's letter: G0-G9, T0000-T9999, three
// for the rest; nullopt for a letter that names nothing.
std::optional<int> IndexDigits(char kind) {
  switch (kind) {
    case 'V':
    case 'S':
    case 'P':
    case 'F':
    case 'E':
      return 3;
    case 'G':
      return 1;
    case 'T':
      return 4;
    default:
      return std::nullopt;
  }
}

// The work copy of a condition holds at most this many bytes; the rest of a
// longer condition is not looked at.
constexpr std::size_t kConditionCapacity = 100;
constexpr std::size_t kMaxRandomDigits = 6;

enum class Op { kAdd, kSubtract, kMultiply, kDivide, kRemainder, kAnd, kOr, kXor };
enum class Comparison { kNone, kEqual, kNotEqual, kLess, kLessOrEqual, kGreater, kGreaterOrEqual };

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsExpressionStop(char c) {
  return std::string_view("=<>;!&|],").find(c) != std::string_view::npos;
}

bool IsConditionOperator(char c) {
  return std::string_view("!&,<=>|").find(c) != std::string_view::npos;
}

char ToUpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Byte length of the character at `pos`: a CP932 lead byte and a trail byte
// form one character, so a trail byte that happens to be "|", "]" or a letter
// is never read as one. A lead byte without a valid trail byte stands alone.
std::size_t CharLengthAt(std::string_view text, std::size_t pos) {
  if (platform::Cp932CharLength(static_cast<unsigned char>(text[pos])) == 1) return 1;
  if (pos + 1 >= text.size()) return 1;
  const auto trail = static_cast<unsigned char>(text[pos + 1]);
  return (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC) ? 2 : 1;
}

// The text is handed over from NUL-terminated line buffers; nothing past a NUL
// belongs to it.
std::string_view UpToNul(std::string_view text) {
  const std::size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

// Exactly `count` digits at `pos`, or nullopt.
std::optional<int> ReadIndex(std::string_view text, std::size_t pos, int count) {
  if (pos + static_cast<std::size_t>(count) > text.size()) return std::nullopt;
  int index = 0;
  for (int k = 0; k < count; ++k) {
    const char c = text[pos + static_cast<std::size_t>(k)];
    if (!IsDigit(c)) return std::nullopt;
    index = index * 10 + (c - '0');
  }
  return index;
}

// 32-bit wrapping arithmetic without signed overflow: sums and products in
// uint32, quotients in int64 (so INT_MIN / -1 wraps to INT_MIN instead of
// trapping). C++ division truncates toward zero and gives the remainder the
// dividend's sign.
std::int32_t Apply(Op op, std::int32_t left, std::int32_t right) {
  const auto u_left = static_cast<std::uint32_t>(left);
  const auto u_right = static_cast<std::uint32_t>(right);
  switch (op) {
    case Op::kAdd:
      return static_cast<std::int32_t>(u_left + u_right);
    case Op::kSubtract:
      return static_cast<std::int32_t>(u_left - u_right);
    case Op::kMultiply:
      return static_cast<std::int32_t>(u_left * u_right);
    case Op::kDivide:
      if (right == 0) return 0;
      return static_cast<std::int32_t>(std::int64_t{left} / std::int64_t{right});
    case Op::kRemainder:
      if (right == 0) return 0;
      return static_cast<std::int32_t>(std::int64_t{left} % std::int64_t{right});
    case Op::kAnd:
      return left & right;
    case Op::kOr:
      return left | right;
    case Op::kXor:
      return left ^ right;
  }
  return 0;
}

std::optional<Op> OperatorAt(std::string_view text, std::size_t pos, std::size_t& length) {
  length = 1;
  switch (text[pos]) {
    case '+':
      return Op::kAdd;
    case '-':
      return Op::kSubtract;
    case '*':
      return Op::kMultiply;
    case '/':
      return Op::kDivide;
    case '%':
      return Op::kRemainder;
    case '_':
      if (pos + 1 >= text.size()) return std::nullopt;
      length = 2;
      switch (text[pos + 1]) {
        case '&':
          return Op::kAnd;
        case '|':
          return Op::kOr;
        case 'X':
          return Op::kXor;
        default:
          return std::nullopt;
      }
    default:
      return std::nullopt;
  }
}

// A value reference or random term at `pos`; advances `pos` past it. nullopt
// when the character starts no term or its index digits are malformed.
std::optional<std::int32_t> ReadTerm(const ExpressionContext& context, std::string_view text,
                                     std::size_t& pos) {
  const ValueTable& table = context.values.table;
  const char kind = text[pos];
  if (kind == 'R') {
    std::size_t end = pos + 1;
    int modulus = 0;
    while (end < text.size() && end - pos - 1 < kMaxRandomDigits && IsDigit(text[end])) {
      modulus = modulus * 10 + (text[end++] - '0');
    }
    pos = end;
    // The draw happens even for a zero modulus: the term always takes a number.
    const int drawn = context.random.Next();
    return modulus == 0 ? 0 : drawn % modulus;
  }
  const std::optional<int> index_digits = IndexDigits(kind);
  if (!index_digits) return std::nullopt;
  const int digits = *index_digits;
  const std::optional<int> index = ReadIndex(text, pos + 1, digits);
  if (!index) return std::nullopt;
  pos += 1 + static_cast<std::size_t>(digits);
  switch (kind) {
    case 'V':
      return table.At(*index);
    case 'S':
      return table.At(kSystemBase + *index);
    case 'G':
      return table.At(kGlobalBase + *index);
    case 'P':
      return table.At(table.At(*index));
    case 'F':
      return context.values.f_flags.Test(*index) ? 1 : 0;
    case 'E':
      return context.values.e_flags.Test(*index) ? 1 : 0;
    default:
      return context.values.t_flags.Test(*index) ? 1 : 0;
  }
}

// First character at or after `from` that `is_wanted` accepts, stepping over
// double-byte characters whole; text.size() when there is none.
template <typename Predicate>
std::size_t FindCharacter(std::string_view text, std::size_t from, Predicate is_wanted) {
  std::size_t pos = from;
  while (pos < text.size()) {
    if (is_wanted(text[pos])) return pos;
    pos += CharLengthAt(text, pos);
  }
  return text.size();
}

// The condition's work copy: after an opening "(", up to ")", upper-cased,
// without blanks, at most kConditionCapacity bytes.
std::string ConditionWorkCopy(std::string_view text) {
  std::size_t pos = !text.empty() && text[0] == '(' ? 1 : 0;
  std::string work;
  while (pos < text.size() && text[pos] != ')') {
    const std::size_t length = CharLengthAt(text, pos);
    if (length == 2) {
      if (work.size() + 2 > kConditionCapacity) break;
      work.append(text.substr(pos, 2));
    } else if (text[pos] != ' ') {
      if (work.size() + 1 > kConditionCapacity) break;
      work.push_back(ToUpperAscii(text[pos]));
    }
    pos += length;
  }
  return work;
}

Comparison ComparisonOf(char sign, bool with_equals) {
  switch (sign) {
    case '=':
      return Comparison::kEqual;
    case '!':
      return Comparison::kNotEqual;
    case '<':
      return with_equals ? Comparison::kLessOrEqual : Comparison::kLess;
    case '>':
      return with_equals ? Comparison::kGreaterOrEqual : Comparison::kGreater;
    default:
      return Comparison::kNone;  // "&", "|" and "," compare nothing
  }
}

bool Compare(Comparison comparison, std::int32_t left, std::int32_t right, bool previous) {
  switch (comparison) {
    case Comparison::kEqual:
      return left == right;
    case Comparison::kNotEqual:
      return left != right;
    case Comparison::kLess:
      return left < right;
    case Comparison::kLessOrEqual:
      return left <= right;
    case Comparison::kGreater:
      return left > right;
    case Comparison::kGreaterOrEqual:
      return left >= right;
    case Comparison::kNone:
      return previous;
  }
  return previous;
}

// Upper-cases ASCII letters and drops blanks, tabs and full-width blanks.
std::string NormalizeStatement(std::string_view text) {
  constexpr std::string_view kFullWidthBlank = "\x81\x40";
  std::string normal;
  normal.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = CharLengthAt(text, pos);
    const std::string_view character = text.substr(pos, length);
    pos += length;
    if (character == " " || character == "\t" || character == kFullWidthBlank) continue;
    if (length == 1) {
      normal.push_back(ToUpperAscii(character[0]));
    } else {
      normal.append(character);
    }
  }
  return normal;
}

void StoreFlag(auto& flags, int index, std::int32_t value) {
  if (value == 1) flags.Set(index);
  if (value == 0) flags.Clear(index);
}

// One statement: kind letter, index digits, "=", then the value expression
// (which runs on to the ";" or the end).
struct Statement {
  char kind = 0;
  int index = 0;
  std::string_view value;
};

std::optional<Statement> ParseStatement(std::string_view statement) {
  if (statement.empty()) return std::nullopt;
  const char kind = statement[0];
  const std::optional<int> index_digits = IndexDigits(kind);
  if (!index_digits) return std::nullopt;
  const int digits = *index_digits;
  const std::optional<int> index = ReadIndex(statement, 1, digits);
  const std::size_t equals = 1 + static_cast<std::size_t>(digits);
  if (!index || equals >= statement.size() || statement[equals] != '=') return std::nullopt;
  return Statement{kind, *index, statement.substr(equals + 1)};
}

void RunStatement(const ExpressionContext& context, std::string_view text) {
  const std::optional<Statement> statement = ParseStatement(text);
  if (!statement) return;
  const char kind = statement->kind;
  const int index = statement->index;
  const std::int32_t value = EvalExpr(context, statement->value);

  ScriptValues& values = context.values;
  switch (kind) {
    case 'V':
      values.table.SetAt(index, value);
      break;
    case 'S':
      values.table.SetAt(kSystemBase + index, value);
      if ((index == sys::kGameState || index == sys::kSaveAllowed) &&
          context.panel_value_assigned) {
        context.panel_value_assigned();
      }
      break;
    case 'G':
      values.table.SetAt(kGlobalBase + index, value);
      break;
    case 'P':
      values.table.SetAt(values.table.At(index), value);
      break;
    case 'F':
      StoreFlag(values.f_flags, index, value);
      break;
    case 'E':
      StoreFlag(values.e_flags, index, value);
      break;
    default:
      StoreFlag(values.t_flags, index, value);
      break;
  }
}

enum class ConditionWalk {
  kDecide,    // stops as soon as "&" or "|" settles the result
  kEveryPart  // reads every part, for checking
};

struct ConditionOutcome {
  bool result = false;
  bool valid = true;  // every expression read was valid
};

ConditionOutcome WalkCondition(const ExpressionContext& context, std::string_view text,
                               ConditionWalk walk) {
  const std::string work_copy = ConditionWorkCopy(UpToNul(text));
  const std::string_view work = work_copy;
  // A part without a comparison keeps the previous part's result; before the
  // first part there is none, so it counts as false.
  ConditionOutcome outcome;
  std::size_t pos = 0;
  while (true) {
    const ExpressionScan left = ScanExpr(context, work.substr(pos));
    // The operator is searched for, not taken from where the left side stopped;
    // the search begins after the left side's first character.
    const std::size_t search_from = pos < work.size() ? pos + CharLengthAt(work, pos) : pos;
    const std::size_t sign = FindCharacter(work, search_from, IsConditionOperator);
    std::size_t right_start = sign;
    Comparison comparison = Comparison::kNone;
    if (sign < work.size()) {
      right_start = sign + 1;
      const bool with_equals = right_start < work.size() && work[right_start] == '=';
      if (with_equals) ++right_start;
      comparison = ComparisonOf(work[sign], with_equals);
    }
    const ExpressionScan right = ScanExpr(context, work.substr(right_start));
    outcome.valid = outcome.valid && left.valid && right.valid;
    outcome.result = Compare(comparison, left.value, right.value, outcome.result);

    const std::size_t after = right_start + right.stop;
    if (after >= work.size()) return outcome;
    if (walk == ConditionWalk::kDecide) {
      if (work[after] == '&' && !outcome.result) return {false, outcome.valid};
      if (work[after] == '|' && outcome.result) return {true, outcome.valid};
    }
    pos = after + CharLengthAt(work, after);
  }
}

// Calls `visit` with each statement of an assignment text, normalised, from
// its start to the end of the text (later statements included).
template <typename Visit>
void ForEachStatement(std::string_view text, Visit&& visit) {
  const std::string normal = NormalizeStatement(UpToNul(text));
  std::string_view rest = normal;
  while (true) {
    visit(rest);
    const std::size_t separator = rest.find(';');
    if (separator == std::string_view::npos) return;
    rest.remove_prefix(separator + 1);
  }
}

// Reads values and draws numbers like the engine's evaluator but owns both,
// so checking a text changes nothing of the engine's.
class ScratchContext {
 public:
  ScratchContext() : values_(std::make_unique<ScriptValues>()) {}
  ExpressionContext Context() { return ExpressionContext{*values_, random_, {}}; }

 private:
  std::unique_ptr<ScriptValues> values_;  // large: kept off the stack
  shell::EngineRandom random_;
};

ExpressionContext FormContext(TForm1& form) {
  return ExpressionContext{form.values, form.random, [&form] { ui::RefreshButtonPanel(form); }};
}

}  // namespace

ExpressionScan ScanExpr(const ExpressionContext& context, std::string_view text) {
  text = UpToNul(text);
  std::int32_t result = 0;
  std::uint32_t operand = 0;  // unsigned, so a long digit run wraps
  Op pending = Op::kAdd;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    if (IsDigit(c)) {
      operand = operand * 10u + static_cast<std::uint32_t>(c - '0');
      ++pos;
      continue;
    }
    if (IsExpressionStop(c)) break;
    std::size_t operator_length = 0;
    if (const std::optional<Op> next = OperatorAt(text, pos, operator_length)) {
      result = Apply(pending, result, static_cast<std::int32_t>(operand));
      operand = 0;
      pending = *next;
      pos += operator_length;
      continue;
    }
    const std::optional<std::int32_t> term = ReadTerm(context, text, pos);
    if (!term) return ExpressionScan{0, pos, false};
    operand = static_cast<std::uint32_t>(*term);
  }
  return ExpressionScan{Apply(pending, result, static_cast<std::int32_t>(operand)), pos};
}

std::int32_t EvalExpr(const ExpressionContext& context, std::string_view text) {
  return ScanExpr(context, text).value;
}

bool EvalCondition(const ExpressionContext& context, std::string_view text) {
  return WalkCondition(context, text, ConditionWalk::kDecide).result;
}

void ExecAssign(const ExpressionContext& context, std::string_view text) {
  ForEachStatement(text, [&context](std::string_view rest) { RunStatement(context, rest); });
}

bool IsValidExpression(std::string_view text) {
  ScratchContext scratch;
  return ScanExpr(scratch.Context(), text).valid;
}

bool IsValidCondition(std::string_view text) {
  ScratchContext scratch;
  return WalkCondition(scratch.Context(), text, ConditionWalk::kEveryPart).valid;
}

bool IsValidAssignment(std::string_view text) {
  ScratchContext scratch;
  bool valid = true;
  ForEachStatement(text, [&](std::string_view rest) {
    // An empty statement (after a final ";") does nothing and harms nothing.
    if (rest.empty() || rest.front() == ';') return;
    const std::optional<Statement> statement = ParseStatement(rest);
    valid = valid && statement && ScanExpr(scratch.Context(), statement->value).valid;
  });
  return valid;
}

std::int32_t EvalExpr(TForm1& form, std::string_view text) {
  return EvalExpr(FormContext(form), text);
}

bool EvalCondition(TForm1& form, std::string_view text) {
  return EvalCondition(FormContext(form), text);
}

void ExecAssign(TForm1& form, std::string_view text) {
  ExecAssign(FormContext(form), text);
}

}  // namespace vrd::script
