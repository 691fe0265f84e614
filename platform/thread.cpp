/*
 * Wraps std::thread behind the header's opaque State, turning a failed start into a false return.
 */
#include "platform/thread.h"

#include <system_error>
#include <thread>

namespace vrd::platform {

struct Thread::State {
  std::thread thread;
};

Thread::Thread() : state_(std::make_unique<State>()) {}

Thread::~Thread() {
  Join();
}

bool Thread::Start(std::function<void()> work) {
  if (Running()) return false;
  try {
    state_->thread = std::thread(std::move(work));
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

// Stays true after the work has returned, until Join: a finished std::thread is still joinable, so
// Start refuses until then.
bool Thread::Running() const {
  return state_->thread.joinable();
}

void Thread::Join() {
  if (state_->thread.joinable()) state_->thread.join();
}

void Thread::YieldProcessor() {
  std::this_thread::yield();
}

}  // namespace vrd::platform
