// Jumps, conditional commands, branches, calls and returns between scripts.
// Each command returns its result code.
#pragma once

namespace vrd {
class TForm1;
}

namespace vrd::script {

int CommandIf(TForm1& form);
int CommandSwitch(TForm1& form);
int CommandCjmp(TForm1& form);
int CommandCall(TForm1& form);
int CommandEnd(TForm1& form);
int CommandExit(TForm1& form);
int CommandChain(TForm1& form);

}  // namespace vrd::script
