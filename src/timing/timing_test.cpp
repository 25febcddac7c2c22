#include "timing/timing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <map>

#include "testing/fake_stop_request.h"
#include "testing/memory_console.h"
#include "testing/stops_with.h"
#include "timing/delay_calibration.h"

namespace isp84 {
namespace {

using std::chrono_literals::operator""ms;
using std::chrono_literals::operator""us;

// A clock driven by its own delays only: no time is spent reading it. A
// speed above 1 makes the delay run faster than nominal; a stopped clock's
// hundredths never move.
class ScriptedClock : public Clock {
 public:
  // How many delays of each length.
  using Delays = std::map<std::chrono::microseconds, int>;

  explicit ScriptedClock(double speed = 1.0) : speed_(speed) {}

  void Delay(std::chrono::microseconds duration) override {
    microseconds_ += static_cast<int64_t>(static_cast<double>(duration.count()) / speed_);
    ++delays_[duration];
  }
  int Hundredths() override {
    // The first reading is taken just before a change of the hundredths.
    if (!started_) {
      started_ = true;
      return 99;
    }
    return stopped_ ? 99 : static_cast<int>(microseconds_ / 10'000 % 100);
  }
  int64_t MonotonicMicroseconds() override { return microseconds_ += readingCost_; }

  void Stop(int64_t readingCost) {
    stopped_ = true;
    readingCost_ = readingCost;
  }
  const Delays& delays() const { return delays_; }

 private:
  double speed_;
  int64_t microseconds_ = 0;
  int64_t readingCost_ = 0;
  bool started_ = false;
  bool stopped_ = false;
  Delays delays_;
};

TEST(CalibrateDelay, ExactDelayGivesTheNominalWindowsAndResult) {
  ScriptedClock clock;
  testing::FakeStopRequest stop;
  EXPECT_EQ(CalibrateDelay(clock, stop), 10);
  // Windows of (step, count): (5, 21), (9, 12), (12, 9); the loop ends as 12 > 9.
  EXPECT_EQ(clock.delays(), (ScriptedClock::Delays{{5ms, 21}, {9ms, 12}, {12ms, 9}}));
}

TEST(CalibrateDelay, FasterDelayGrowsTheResultInProportion) {
  ScriptedClock clock(10);
  testing::FakeStopRequest stop;
  EXPECT_NEAR(CalibrateDelay(clock, stop), 100, 5);
}

TEST(CalibrateDelay, StoppedClockGivesTheNominalResult) {
  ScriptedClock synchronising;
  synchronising.Stop(1000);  // the wait for the first change never ends
  testing::FakeStopRequest stop;
  EXPECT_EQ(CalibrateDelay(synchronising, stop), 10);
  EXPECT_TRUE(synchronising.delays().empty());
}

// Nothing waits on the calibration's delays: it stops after the one under way.
TEST(CalibrateDelay, StopsAfterTheDelayUnderWayWhenAsked) {
  ScriptedClock clock;
  testing::FakeStopRequest stop;
  stop.signal = SIGINT;
  EXPECT_THAT([&] { CalibrateDelay(clock, stop); }, testing::StopsWith(SIGINT));
  EXPECT_EQ(clock.delays(), (ScriptedClock::Delays{{5ms, 1}}));
}

TEST(Timing, CalibrationLineAndFactor) {
  struct Case {
    double speed;
    const char* line;
    int32_t factor;
  };
  // A delay that runs slow measures 0.9: the waits must still happen.
  for (const Case& c :
       {Case{1.0, "Delay loop cal:     1.0\r\n", 1}, Case{10.0, "Delay loop cal:     9.9\r\n", 9},
        Case{11.0, "Delay loop cal:    11.1\r\n", 11},
        Case{0.9, "Delay loop cal:     0.9\r\n", 1}}) {
    ScriptedClock clock(c.speed);
    testing::MemoryConsole console;
    testing::FakeStopRequest stop;
    Timing timing(clock, stop);
    timing.RunDelayCalibration(console);
    EXPECT_EQ(console.raw(), c.line);
    EXPECT_EQ(timing.DelayFactor(), c.factor);
  }
}

TEST(Timing, TimedWaitRepeatsTheDelayFactorTimes) {
  ScriptedClock clock(10);
  testing::MemoryConsole console;
  testing::FakeStopRequest stop;
  Timing timing(clock, stop);
  timing.RunDelayCalibration(console);
  ASSERT_EQ(timing.DelayFactor(), 9);
  ScriptedClock::Delays expected = clock.delays();
  timing.TimedWait(30);
  expected[30ms] += 9;
  timing.TimedWait(0);  // the short wait: DelayFactor div 2 delays of 1 ms
  expected[1ms] += 4;
  timing.TimedWait(2500us);  // a programming cycle's, to the microsecond
  expected[2500us] += 9;
  EXPECT_EQ(clock.delays(), expected);
}

// A signal that comes while a wait is under way stops the run only after
// the whole wait, every one of its DelayFactor delays: the programming cycle
// it waits for is never cut short.
TEST(Timing, TimedWaitStopsTheRunOnlyAfterItsWholeTime) {
  ScriptedClock clock(10);
  testing::MemoryConsole console;
  testing::FakeStopRequest stop;
  Timing timing(clock, stop);
  timing.RunDelayCalibration(console);
  ASSERT_EQ(timing.DelayFactor(), 9);
  ScriptedClock::Delays expected = clock.delays();
  stop.signal = SIGTERM;
  EXPECT_THAT([&] { timing.TimedWait(20); }, testing::StopsWith(SIGTERM));
  expected[20ms] += 9;
  EXPECT_THAT([&] { timing.TimedWait(0); }, testing::StopsWith(SIGTERM));
  expected[1ms] += 4;
  EXPECT_EQ(clock.delays(), expected);
}

}  // namespace
}  // namespace isp84
