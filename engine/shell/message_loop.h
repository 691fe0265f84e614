// The application's message loop: pending input and the timer, then one idle
// tick, until the window has closed.
#pragma once

namespace vrd {
class TForm1;
}

namespace vrd::shell {

// One pass: dispatch messages, then the idle tick unless the window closed.
void RunOnePass(TForm1& form);

void RunMessageLoop(TForm1& form);

// Play stands still: the first tick has run, the script has ended with an
// empty call stack (or is not running) and nothing waits for input or time.
bool PlayStandsStill(const TForm1& form);

}  // namespace vrd::shell
