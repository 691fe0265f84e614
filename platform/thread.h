// A second thread of execution for the engine, which reaches threads only
// through here. The thread is joined when its owner goes, so it never
// outlives what it works on.
#pragma once

#include <functional>
#include <memory>

namespace vrd::platform {

class Thread {
 public:
  Thread();
  // Joins a running thread.
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Runs `work` on a new thread; false (and nothing runs) when the system
  // cannot start one or this thread already runs.
  bool Start(std::function<void()> work);
  bool Running() const;
  // Waits for the work to return.
  void Join();

  // Lets other threads run before the caller carries on (a spinning wait).
  static void YieldProcessor();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vrd::platform
