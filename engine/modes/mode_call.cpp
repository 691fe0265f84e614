/*
 * Moves the running script aside for another one and back, in two ways. CallFromMode pushes a
 * frame onto the call stack, while a replay drops the stack to depth 0. TakeReturnPoint therefore
 * has to run before StartReplayScript, and RestoreReturnPoint puts its copy back.
 */
#include "engine/modes/mode_call.h"

#include <string>

#include "engine/script/script_loader.h"
#include "engine/script/script_search.h"
#include "engine/shell/tform1.h"

namespace vrd::modes {

bool CallFromMode(TForm1& form, std::string_view name, std::string_view label) {
  script::ScriptState& state = form.script;
  if (state.call_depth >= script::kCallStackDepth) return false;
  // Saved before the new name replaces the old. The depth grows only after a successful load, so
  // on failure this slot stays above the top of the stack and is not in use.
  state.call_stack[static_cast<std::size_t>(state.call_depth)] =
      script::CallFrame{state.script_name, state.script_pos};
  if (!script::LoadScript(form, name, script::ScriptTarget::Running)) return false;
  state.script_name = std::string(name.substr(0, script::kScriptNameCapacity - 1));
  form.ResetScriptState();
  ++state.call_depth;
  if (!label.empty()) script::JumpToLabel(state, label);
  return true;
}

ReturnPoint TakeReturnPoint(const TForm1& form) {
  const script::ScriptState& state = form.script;
  return {state.script_name, state.script_pos, state.call_depth, state.call_stack};
}

void RestoreReturnPoint(TForm1& form, const ReturnPoint& point) {
  script::ScriptState& state = form.script;
  form.ResetScriptState();
  if (script::LoadScript(form, point.script_name, script::ScriptTarget::Running)) {
    state.script_name = point.script_name;
  }
  // Written after the reset and the load, so that the saved position, depth and stack are what
  // remains.
  state.script_pos = point.script_pos;
  state.call_depth = point.call_depth;
  state.call_stack = point.call_stack;
  form.flags.text_window_shown = 0;
}

void StartReplayScript(TForm1& form, std::string_view name, int origin) {
  script::ScriptState& state = form.script;
  state.replay_origin = origin;
  form.flags.run_mode = shell::kModeScript;
  state.call_depth = 0;
  form.ResetScriptState();
  form.flags.text_window_shown = 0;
  if (script::LoadScript(form, name, script::ScriptTarget::Running)) {
    state.script_name = std::string(name.substr(0, script::kScriptNameCapacity - 1));
  }
}

}  // namespace vrd::modes
