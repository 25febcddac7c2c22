#include "hardware_time.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "run/run.h"
#include "sim/sim_clock.h"
#include "testing/scratch_directory.h"

namespace isp84::bench {
namespace {

struct TimedDelay {
  int64_t start;  // simulated nanoseconds
  int64_t length;
};

// The run's clock, noting when each delay starts; looking at the simulated
// clock costs no simulated time, so the run is the one it would be.
class DelayLog final : public Clock {
 public:
  explicit DelayLog(Clock& clock) : clock_(clock), simulated_(dynamic_cast<SimClock&>(clock)) {}

  void Delay(std::chrono::microseconds duration) override {
    delays.push_back({simulated_.nanoseconds(), std::chrono::nanoseconds(duration).count()});
    clock_.Delay(duration);
  }
  int Hundredths() override { return clock_.Hundredths(); }
  int64_t MonotonicMicroseconds() override { return clock_.MonotonicMicroseconds(); }

  std::vector<TimedDelay> delays;

 private:
  Clock& clock_;
  SimClock& simulated_;
};

// When the chip's trace says a programming cycle or an erase began.
std::vector<int64_t> CycleStarts(const std::string& trace) {
  std::vector<int64_t> starts;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("programming cycle begins") == std::string::npos) continue;
    long long milliseconds = 0;
    long long nanoseconds = 0;
    if (std::sscanf(line.c_str(), "%lld.%lld", &milliseconds, &nanoseconds) == 2) {
      starts.push_back(milliseconds * NanosecondsPerMillisecond + nanoseconds);
    }
  }
  return starts;
}

}  // namespace

HardwareTime MeasureHardwareTime(testing::SimRun setup, const Request& request, int& exitCode) {
  const testing::ScratchDirectory directory;
  setup.settings.traceFile = directory.File("trace");
  std::vector<TimedDelay> delays;
  const testing::SimRunOutcome run = RunSimulated(setup, [&](const Platform& platform) {
    DelayLog clock(platform.clock);
    const int code = RunProgrammer({platform.port, clock, platform.stop, platform.console,
                                    platform.objectFile, platform.files, platform.state},
                                   request);
    delays = std::move(clock.delays);
    return code;
  });
  exitCode = run.exitCode;

  const std::vector<int64_t> starts = CycleStarts(directory.Read("trace"));
  HardwareTime time{.total = static_cast<double>(run.nanoseconds) * 1e-9};
  int64_t lastEnd = -1;
  bool cycle = false;
  for (const TimedDelay& delay : delays) {
    // A wait made of several delays in a row keeps the kind of its first.
    if (delay.start != lastEnd) {
      const auto next = std::ranges::upper_bound(starts, lastEnd);
      cycle = next != starts.end() && *next <= delay.start;
    }
    (cycle ? time.cycles : time.waits) += static_cast<double>(delay.length) * 1e-9;
    lastEnd = delay.start + delay.length;
  }
  time.traffic = time.total - time.cycles - time.waits;
  return time;
}

}  // namespace isp84::bench
