#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include <random>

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
    EXPECT_FALSE(InstanceLock::Acquire(name).has_value());
  }
  EXPECT_TRUE(InstanceLock::Acquire(name).has_value());
}

}  // namespace
}  // namespace vrd::platform
