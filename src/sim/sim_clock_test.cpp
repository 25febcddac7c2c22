#include "sim/sim_clock.h"

#include <gtest/gtest.h>

namespace isp84 {
namespace {

TEST(SimClock, DelaysExactlyAndEveryReadingCostsAMicrosecond) {
  SimClock clock;
  clock.Delay(std::chrono::milliseconds(9));
  EXPECT_EQ(clock.nanoseconds(), 9'000'000);
  EXPECT_EQ(clock.Hundredths(), 0);
  EXPECT_EQ(clock.nanoseconds(), 9'001'000);
  clock.Delay(std::chrono::milliseconds(1));
  EXPECT_EQ(clock.Hundredths(), 1);
  EXPECT_EQ(clock.MonotonicMicroseconds(), 10'003);
}

TEST(SimClock, HundredthsWrapAfterASecond) {
  SimClock clock;
  clock.Delay(std::chrono::milliseconds(990));
  EXPECT_EQ(clock.Hundredths(), 99);
  clock.Delay(std::chrono::milliseconds(10));
  EXPECT_EQ(clock.Hundredths(), 0);
}

}  // namespace
}  // namespace isp84
