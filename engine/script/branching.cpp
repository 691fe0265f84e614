#include "engine/script/branching.h"

#include <cstring>
#include <string>

#include "engine/archive/ascii.h"
#include "engine/script/command_args.h"
#include "engine/script/expression.h"
#include "engine/script/script_loader.h"
#include "engine/script/script_search.h"
#include "engine/shell/tform1.h"

namespace vrd::script {
namespace {

std::string CapName(std::string_view name) {
  return std::string(name.substr(0, kScriptNameCapacity - 1));
}

}  // namespace

CallTarget SplitScriptTarget(std::string_view argument) {
  // The separator is looked for up to offset 100 of the line.
  const std::size_t limit = std::min<std::size_t>(argument.size(), 100);
  for (std::size_t i = 0; i < limit; ++i) {
    if (argument[i] == ':') return {argument.substr(0, i), argument.substr(i + 1)};
    if (argument[i] == ' ') return {argument.substr(0, i), {}};
  }
  return {argument, {}};
}

std::string_view ConditionAt(std::string_view text) {
  const std::size_t close = text.find(')');
  return close == std::string_view::npos ? text : text.substr(0, close + 1);
}

std::optional<std::string_view> IfLineRest(std::string_view line) {
  const std::size_t close = line.substr(0, std::min<std::size_t>(line.size(), 200)).find(')');
  if (close == std::string_view::npos) return std::nullopt;
  return TrimLeadingBlanks(line.substr(close + 1));
}

StepResult CommandIf(TForm1& form, std::string_view arguments) {
  ScriptState& state = form.script;
  if (!EvalCondition(form, arguments)) return StepResult::kEndStep;
  const std::optional<std::string_view> after_condition = IfLineRest(state.Line());
  if (!after_condition) return StepResult::kEndStep;
  const std::string_view rest = *after_condition;
  if (!rest.empty() && (rest.front() == '*' || rest.front() == '@' || rest.front() == '!')) {
    // The rest becomes the line and is dispatched again in the same step. It
    // is shorter than the line it came from, so it fits.
    std::memmove(state.line_buffer.data(), rest.data(), rest.size());
    state.line_buffer[rest.size()] = '\0';
    return StepResult::kLineRewritten;
  }
  JumpToLabel(state, rest);
  return StepResult::kEndStep;
}

void CommandSwitch(TForm1& form, std::string_view arguments) {
  ScriptState& state = form.script;
  const auto script = state.Script();
  const std::string_view name = TrimLeadingBlanks(arguments);
  if (name.empty()) {
    const std::int32_t end = FindLineStart(script, state.script_pos, '}');
    for (std::int32_t at = FindLineStart(script, state.script_pos, '{'); at < end;
         at = FindLineStart(script, NextLine(script, at), '{')) {
      const std::string_view line = LineAt(script, at);
      if (line.size() == 1 ||
          (line[1] == '(' && EvalCondition(form, ConditionAt(line.substr(1))))) {
        state.script_pos = NextLine(script, at);
        return;
      }
    }
    state.script_pos = end;
    return;
  }
  const std::int32_t end = FindNamedEnd(script, state.script_pos, name);
  for (std::int32_t at = FindNamedStart(script, state.script_pos, name); at < end;
       at = FindNamedStart(script, NextLine(script, at), name)) {
    const std::string_view after = LineAt(script, at).substr(2 + name.size());
    if (after.empty() || (after.front() == '(' && EvalCondition(form, ConditionAt(after)))) {
      state.script_pos = NextLine(script, at);
      return;
    }
  }
  state.script_pos = end;
}

void CommandCjmp(TForm1& form, std::string_view arguments) {
  ScriptState& state = form.script;
  const auto script = state.Script();
  const std::string_view argument = TrimLeadingBlanks(arguments);
  const std::int32_t choice =
      argument.empty() ? form.values.table.S(sys::kNamesChanged) : EvalExpr(form, argument);
  state.need_line = 1;
  if (choice < 0) return;
  const std::int32_t group_end = NextLine(script, FindLineStart(script, state.script_pos, '}'));
  std::int32_t from = state.script_pos;
  for (std::int32_t i = 0;; ++i) {
    const std::int32_t alternative = FindLineStart(script, from, '{');
    if (alternative >= group_end) {
      state.script_pos = group_end;
      break;
    }
    if (i == choice) {
      state.script_pos = NextLine(script, alternative);
      break;
    }
    from = NextLine(script, alternative);
  }
}

void CommandCall(TForm1& form, std::string_view arguments) {
  ScriptState& state = form.script;
  // A tenth nested call has no room on the stack: it is refused whole and
  // play goes on after the call line.
  if (state.call_depth >= kCallStackDepth) return;
  const CallTarget target = SplitScriptTarget(arguments);
  state.call_stack[state.call_depth] = CallFrame{state.script_name, state.script_pos};
  std::string name;
  if (!target.name.empty() && target.name.front() == '$') {
    const char digit = target.name.size() > 1 ? target.name[1] : '0';
    const int slot = digit >= '0' && digit <= '9' ? digit - '0' : 0;
    name = std::string(form.values.names.Get(slot));
  } else {
    name = std::string(target.name);
  }
  // The running script's name changes only with a successful load, so a call
  // that finds nothing leaves the caller's name for the frames it pushes later.
  if (LoadScript(form, name, ScriptTarget::Running)) {
    state.script_name = CapName(name);
    form.ResetScriptState();
    ++state.call_depth;
  }
  if (!target.label.empty()) JumpToLabel(state, target.label);
}

void CommandEnd(TForm1& form) {
  if (form.script.call_depth != 0) {
    ReturnToCaller(form);
  } else {
    CommandExit(form);
  }
}

// A called script goes back to the line after its "call " (or after the mode
// command that called it, a map or a tree); with nothing on the stack there is
// nowhere to return to, and unlike "end" it never ends a replayed scene.
void CommandReturn(TForm1& form) {
  ReturnToCaller(form);
}

void CommandExit(TForm1& form) {
  switch (form.script.replay_origin) {
    case 1:
      modes::ReturnToViewer(form);
      break;
    case 2:
      modes::ReturnToRecollection(form);
      break;
    default:
      break;
  }
}

void CommandChain(TForm1& form, std::string_view arguments) {
  ScriptState& state = form.script;
  state.call_depth = 0;
  const CallTarget target = SplitScriptTarget(arguments);
  form.ResetScriptState();
  if (LoadScript(form, target.name, ScriptTarget::Running)) {
    state.script_name = CapName(target.name);
  }
  if (!target.label.empty()) JumpToLabel(state, target.label);
}

}  // namespace vrd::script
