#include "engine/script/interpreter.h"

#include <charconv>
#include <string_view>

#include "engine/script/command_table.h"
#include "engine/script/commands.h"
#include "engine/script/script_loader.h"
#include "engine/script/script_search.h"
#include "engine/shell/tform1.h"
#include "engine/text/page_transcript.h"
#include "engine/text/text.h"
#include "engine/text/text_step.h"

namespace vrd::script {

namespace {

// The four wait lines: the click wait, its marker and the auto-play countdown.
void BeginWaitLine(TForm1& form, shell::WaitKindValue wait_kind, bool closes_log_line) {
  if (closes_log_line) text::CloseBacklogLine(form);
  if (wait_kind == shell::kWaitPage) text::FilePageInHistory(form);
  text::TellPage(form, shell::WaitEndsPage(wait_kind));
  form.flags.wait_kind = wait_kind;
  text::PrepareClickWait(form);
  text::StartAutoWait(form);
  form.text.show_rest_at_once = false;
  form.script.need_line = 1;
}

// Skips an alternative's start line: a named group continues at its closing
// line, an unnamed one at the next "}" line.
void SkipAlternative(ScriptState& state, std::string_view line) {
  if (line.size() >= 2 && line[1] == ':') {
    state.script_pos = FindNamedEnd(state.Script(), state.script_pos, line.substr(2));
  } else {
    state.script_pos = FindLineStart(state.Script(), state.script_pos, '}');
  }
}

// A line whose word is in no row is passed over.
StepResult RunCommandLine(TForm1& form, std::string_view line) {
  const int number = MatchCommand(line.substr(1));
  return number < 0 ? StepResult::kContinueStep : ExecuteCommand(form, number);
}

}  // namespace

void StepScript(TForm1& form) {
  ScriptState& state = form.script;
  // A script that jumps back without ever waiting would otherwise hold the
  // step forever; past this many lines the step ends and the next tick goes on
  // where it stopped, so the window stays responsive.
  const int max_lines = state.max_lines_per_step;
  for (int lines = 0; lines < max_lines; ++lines) {
    if (state.need_line) {
      if (!FetchLine(state)) {
        ReturnToCaller(form);
        return;
      }
      if (state.line_observer) state.line_observer(state);
    } else {
      // A story line still being typed out.
      text::TextStep(form);
      return;
    }
    bool rewritten = false;
    int rewrites = 0;
    do {
      rewritten = false;
      const std::string_view line = state.Line();
      const char kind = line.empty() ? '\0' : line.front();
      switch (kind) {
        case '\0':
          text::AdvanceBlankRow(form);
          break;
        case ';':
        case ':':
        case '}':
          break;
        case '{':
          SkipAlternative(state, line);
          break;
        case '!':
          RunAssignment(form, line.substr(1));
          break;
        case '*':
        case '@': {
          const StepResult result = RunCommandLine(form, line);
          if (result == StepResult::kEndStep) return;
          rewritten = result == StepResult::kLineRewritten;
          break;
        }
        case '=':
          BeginWaitLine(form, shell::kWaitLine, false);
          return;
        case '\\':
          BeginWaitLine(form, shell::kWaitPage, true);
          return;
        case '+':
          BeginWaitLine(form, shell::kWaitPageNoMarker, true);
          return;
        case '~':
          BeginWaitLine(form, shell::kWaitPageKeepVoice, true);
          return;
        case '>':
          text::TextStep(form);
          return;
        default:
          state.need_line = 0;
          text::TextStep(form);
          return;
      }
    } while (rewritten && ++rewrites < max_lines);
  }
}

}  // namespace vrd::script
