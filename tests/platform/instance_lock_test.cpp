/*
 * Checks that a named lock admits one holder, that it follows its object through a move, and which
 * folder its file lands in. The folder test points XDG_RUNTIME_DIR and TMPDIR at prepared paths
 * for one table row at a time, takes the lock, then tries a second time to see the refusal and its
 * reason. Random names keep concurrent test runs from blocking each other.
 */
#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

namespace vrd::platform {
namespace {

TEST(InstanceLockTest, OnlyOneHolderAtATimeAndReleasedWithTheHolder) {
  const std::string name = "VRD_TEST_" + std::to_string(std::random_device{}());
  {
    auto first = InstanceLock::Acquire(name);
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(InstanceLock::Acquire(name).has_value());
    // A moved lock is still held.
    InstanceLock moved = std::move(*first);
    // The moved-from object still sits in the optional, so ownership must have passed to the new
    // one without a release.
    EXPECT_FALSE(InstanceLock::Acquire(name).has_value());
  }
  EXPECT_TRUE(InstanceLock::Acquire(name).has_value());
}

// Sets an environment variable for the life of the object (nullptr: unset).
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // The old value is copied because setenv and unsetenv may invalidate the pointer getenv
    // returned. An empty optional means the variable was unset, which the destructor restores as
    // unset rather than as an empty string.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // Holds the caller's pointer, not a copy, so the name must outlive the object; the callers here
  // pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

// A runtime folder that is missing or unusable sends the lock to the temporary
// folder; only when that fails too is there no lock, and the reason differs
// from a copy already running.
TEST(InstanceLockTest, FallsBackToTheTemporaryFolderAndSaysWhyItFails) {
  // mkdtemp writes the chosen name over the X's in place, so the string must be writable and is
  // read as the folder afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "vrd-lock-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  const std::filesystem::path runtime = folder / "runtime";
  const std::filesystem::path temporary = folder / "tmp";
  std::filesystem::create_directories(runtime);
  std::filesystem::create_directories(temporary);
  std::ofstream(folder / "plain-file") << "x";
  const std::string name = "VRD_TEST_" + std::to_string(std::random_device{}());
  const std::string file = "vrd-" + std::to_string(::getuid()) + "-" + name + ".lock";

  struct Case {
    std::optional<std::filesystem::path> runtime_dir;  // nullopt: unset
    std::filesystem::path tmpdir;
    std::optional<std::filesystem::path> lock_in;  // nullopt: no lock can be made
  };
  // Nothing can be created below a regular file, whatever the user's permissions, so this path
  // fails even for root.
  const std::filesystem::path unusable = folder / "plain-file" / "below";
  for (const Case& c : {
           Case{runtime, temporary, runtime},
           Case{std::nullopt, temporary, temporary},
           Case{folder / "removed", temporary, temporary},
           Case{folder / "plain-file", temporary, temporary},
           Case{std::filesystem::path("relative"), temporary, temporary},
           Case{folder / "removed", unusable, std::nullopt},
       }) {
    SCOPED_TRACE(c.runtime_dir.value_or("(unset)").string() + " " + c.tmpdir.string());
    // Both variables return to their old values at the end of each pass, including the one that
    // leaves through continue.
    const ScopedVariable runtime_variable("XDG_RUNTIME_DIR",
                                          c.runtime_dir ? c.runtime_dir->c_str() : nullptr);
    const ScopedVariable tmpdir_variable("TMPDIR", c.tmpdir.c_str());
    std::string why;
    auto lock = InstanceLock::Acquire(name, &why);
    if (!c.lock_in) {
      EXPECT_FALSE(lock.has_value());
      EXPECT_NE(why.find("cannot create the lock file"), std::string::npos) << why;
      // The reason names the temporary path, the last one tried, not the runtime folder that
      // failed first.
      EXPECT_NE(why.find(unusable.string()), std::string::npos) << why;
      continue;
    }
    ASSERT_TRUE(lock.has_value()) << why;
    EXPECT_TRUE(std::filesystem::exists(*c.lock_in / file));
    EXPECT_FALSE(InstanceLock::Acquire(name, &why).has_value());
    EXPECT_EQ(why,
              "another copy is already running (it holds " + (*c.lock_in / file).string() + ")");
    // Four rows share the temporary folder. A file left by one would let the next row's existence
    // check pass without a new lock file.
    lock.reset();
    std::filesystem::remove(*c.lock_in / file);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vrd::platform
