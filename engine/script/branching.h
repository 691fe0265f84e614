// Jumps, conditional commands, branches, calls and returns between scripts.
// `arguments` is the command line from the end of the command word on; the
// command table says how each command leaves the step.
#pragma once

#include <string_view>

#include "engine/script/command_table.h"

namespace vrd {
class TForm1;
}

namespace vrd::script {

// Ends the step, or rewrites the line for the step to dispatch again.
StepResult CommandIf(TForm1& form, std::string_view arguments);
void CommandSwitch(TForm1& form, std::string_view arguments);
void CommandCjmp(TForm1& form, std::string_view arguments);
void CommandCall(TForm1& form, std::string_view arguments);
void CommandEnd(TForm1& form);
void CommandExit(TForm1& form);
void CommandChain(TForm1& form, std::string_view arguments);

}  // namespace vrd::script
