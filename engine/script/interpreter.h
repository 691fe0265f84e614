// The interpreter step: fetch lines, act on their kind, run commands.
#pragma once

#include "engine/script/command_table.h"

namespace vrd {
class TForm1;
}

namespace vrd::script {

// One interpreter step (one script tick).
void StepScript(TForm1& form);

// Runs command `number` on the current line buffer.
StepResult ExecuteCommand(TForm1& form, int number);

}  // namespace vrd::script
