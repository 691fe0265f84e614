// Jumps, conditional commands, branches, calls and returns between scripts.
// `arguments` is the command line from the end of the command word on; the
// command table says how each command leaves the step.
#pragma once

#include <optional>
#include <string_view>

#include "engine/script/command_table.h"

namespace vrd {
class TForm1;
}

namespace vrd::script {

// Where "call " and "chain " split their argument: the script name, and the
// label after a ":" when there is one.
struct CallTarget {
  std::string_view name;
  std::string_view label;
};
CallTarget SplitScriptTarget(std::string_view argument);

// The condition text of an alternative line's text that begins with "(": up
// to and including its ")", or all of it when there is none.
std::string_view ConditionAt(std::string_view text);

// What follows the condition of an "if " line (the whole line), blanks
// skipped: a command or assignment line, or a label. nullopt when there is no
// ")" within the line's first 200 bytes.
std::optional<std::string_view> IfLineRest(std::string_view line);

// Ends the step, or rewrites the line for the step to dispatch again.
StepResult CommandIf(TForm1& form, std::string_view arguments);
void CommandSwitch(TForm1& form, std::string_view arguments);
void CommandCjmp(TForm1& form, std::string_view arguments);
void CommandCall(TForm1& form, std::string_view arguments);
void CommandEnd(TForm1& form);
void CommandReturn(TForm1& form);
void CommandExit(TForm1& form);
void CommandChain(TForm1& form, std::string_view arguments);

}  // namespace vrd::script
