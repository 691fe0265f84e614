// The signals that ask the program to end. SIGINT (Ctrl+C in the terminal)
// asks like the window's close box does; SIGTERM and SIGHUP come from `kill`,
// `timeout`, a closing session or a service manager, where nobody is left to
// answer a question, so the program must close at once.
#pragma once

namespace vrd::platform {

enum class EndRequest { None, Ask, EndNow };

// Catches the three signals for its lifetime and puts the previous handlers
// back afterwards. One at a time per process.
class TerminationSignals {
 public:
  TerminationSignals();
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // What arrived since the last call; EndNow wins over Ask.
  EndRequest Take();
};

}  // namespace vrd::platform
