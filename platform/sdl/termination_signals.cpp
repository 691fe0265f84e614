#include "platform/sdl/termination_signals.h"

#include <signal.h>

#include <array>

namespace vrd::platform {
namespace {

constexpr std::array kEndNowSignals{SIGTERM, SIGHUP};
constexpr int kAskSignal = SIGINT;

// A handler may only set flags; the message loop reads them between events.
volatile sig_atomic_t ask_pending = 0;
volatile sig_atomic_t end_pending = 0;

std::array<struct sigaction, kEndNowSignals.size() + 1> previous_actions{};

void OnSignal(int signal_number) {
  if (signal_number == kAskSignal) {
    ask_pending = 1;
  } else {
    end_pending = 1;
  }
}

// Every caught signal, the asking one last, in the order of previous_actions.
constexpr std::array<int, kEndNowSignals.size() + 1> CaughtSignals() {
  std::array<int, kEndNowSignals.size() + 1> all{};
  for (std::size_t i = 0; i < kEndNowSignals.size(); ++i) all[i] = kEndNowSignals[i];
  all.back() = kAskSignal;
  return all;
}

}  // namespace

TerminationSignals::TerminationSignals() {
  ask_pending = 0;
  end_pending = 0;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls restart: the loop notices the flag at its next pass.
  action.sa_flags = SA_RESTART;
  const auto caught = CaughtSignals();
  for (std::size_t i = 0; i < caught.size(); ++i) {
    sigaction(caught[i], &action, &previous_actions[i]);
  }
}

TerminationSignals::~TerminationSignals() {
  const auto caught = CaughtSignals();
  for (std::size_t i = 0; i < caught.size(); ++i) {
    sigaction(caught[i], &previous_actions[i], nullptr);
  }
}

EndRequest TerminationSignals::Take() {
  if (end_pending != 0) {
    end_pending = 0;
    ask_pending = 0;
    return EndRequest::EndNow;
  }
  if (ask_pending != 0) {
    ask_pending = 0;
    return EndRequest::Ask;
  }
  return EndRequest::None;
}

}  // namespace vrd::platform
