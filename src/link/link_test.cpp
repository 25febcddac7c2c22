#include "link/link.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <vector>

#include "chip/circuit_lines.h"
#include "link/device_commands.h"
#include "platform/run_end.h"
#include "testing/fake_stop_request.h"
#include "testing/memory_console.h"
#include "testing/stops_with.h"

namespace isp84 {
namespace {

// A circuit whose oscillator changes at every second status read, so each
// wait for an edge takes exactly two reads. While the data register holds
// the read clock, the data line gives the next of the scripted bits.
class FakePort : public Port {
 public:
  void WriteData(uint8_t value) override {
    writes.push_back(value);
    readsAfterWrite.push_back(0);
    last_ = value;
  }
  uint8_t ReadStatus() override {
    if (!readsAfterWrite.empty()) ++readsAfterWrite.back();
    if (!stopped && ++reads_ % 2 == 0) level_ ^= OscillatorStatus;
    uint8_t status = level_;
    if (last_ == ReadClockHighValue && !dataBits.empty() && readsAfterWrite.back() == 3) {
      if (dataBits.front()) status |= DataLineStatus;
      dataBits.pop_front();
    }
    return status;
  }

  std::vector<uint8_t> writes;
  std::vector<int> readsAfterWrite;
  std::deque<bool> dataBits;
  bool stopped = false;

 private:
  uint8_t last_ = 0;
  uint8_t level_ = 0;
  long reads_ = 0;
};

// Time passes only with the delays and, a little, with each reading.
class StepClock : public Clock {
 public:
  void Delay(std::chrono::microseconds duration) override { microseconds_ += duration.count(); }
  int Hundredths() override { return 0; }
  int64_t MonotonicMicroseconds() override { return microseconds_ += 10; }

 private:
  int64_t microseconds_ = 0;
};

class LinkTest : public ::testing::Test {
 protected:
  FakePort port;
  StepClock clock;
  testing::FakeStopRequest stop;
  Timing timing{clock, stop};
  testing::MemoryConsole console;
  Link link{port, clock, stop, timing, console};
};

TEST_F(LinkTest, CommandGoesOutLeastSignificantBitFirstOneEdgePerWrite) {
  link.SendCommand(4);
  EXPECT_EQ(port.writes, (std::vector<uint8_t>{0xCC, 0xCA, 0xC8, 0xCA, 0xC8, 0xCB, 0xC9, 0xCA, 0xC8,
                                               0xCA, 0xC8, 0xCA, 0xC8, 0xCC}));
  EXPECT_EQ(port.readsAfterWrite, std::vector<int>(14, 2));
}

// The bits a frame carries, from the values written: each bit is a clock
// high write followed by a clock low write with the same data bit.
uint32_t SentFrame(const std::vector<uint8_t>& writes) {
  uint32_t frame = 0;
  for (std::size_t i = 1; i + 1 < writes.size(); i += 2) {
    frame |= static_cast<uint32_t>(writes[i] & 1) << ((i - 1) / 2);
  }
  return frame;
}

TEST_F(LinkTest, DataWordIsFramedByStartAndStopBits) {
  struct Case {
    int32_t data;
    uint32_t frame;
  };
  for (const Case& c : {Case{0xFFFF, 0x7FFE}, Case{0x12345, 0x468A}, Case{0x0000, 0x0000}}) {
    port.writes.clear();
    link.SendDataWord(c.data);
    ASSERT_EQ(port.writes.size(), 34u);
    EXPECT_EQ(port.writes.front(), IdleValue);
    EXPECT_EQ(port.writes.back(), IdleValue);
    EXPECT_EQ(SentFrame(port.writes), c.frame) << std::hex << c.data;
  }
}

TEST_F(LinkTest, ReadFrameDropsStartAndStopBits) {
  struct Case {
    std::vector<bool> bits;  // as sampled, first bit first
    int32_t value;
  };
  std::vector<bool> alternate(16);
  for (std::size_t i = 0; i < 16; ++i) alternate[i] = (i % 2) == 1;
  std::vector<bool> startAndStopOnly(16, false);
  startAndStopOnly.front() = startAndStopOnly.back() = true;
  for (const Case& c : {Case{std::vector<bool>(16, true), 0x3FFF}, Case{startAndStopOnly, 0},
                        Case{alternate, 0x1555}}) {
    port.dataBits.assign(c.bits.begin(), c.bits.end());
    EXPECT_EQ(link.ReadDataFrame(), c.value);
    EXPECT_TRUE(port.dataBits.empty());
  }
}

TEST_F(LinkTest, StoppedOscillatorEndsTheRunInsteadOfHanging) {
  port.stopped = true;
  try {
    link.SendCommand(6);
    FAIL() << "the wait did not end";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.exitCode, 1);
  }
  EXPECT_EQ(port.writes.back(), RunValue);
  EXPECT_EQ(console.raw(), "Hardware Error, 200KHz oscillator stopped\r\n");
}

// Data frames always follow their command: the stop waits for the next
// command, so the transfer under way goes out, or comes in, whole.
TEST_F(LinkTest, AStopRequestEndsTheRunAtTheNextCommandNeverWithinATransfer) {
  link.SendCommand(LoadProgramDataCommand);
  stop.signal = SIGHUP;
  link.SendDataWord(0x1234);
  port.dataBits.assign(16, true);
  EXPECT_EQ(link.ReadDataFrame(), 0x3FFF);
  const std::size_t written = port.writes.size();
  EXPECT_EQ(written, 14u + 34u + 32u);
  EXPECT_THAT([&] { link.SendCommand(BeginProgrammingCommand); }, testing::StopsWith(SIGHUP));
  EXPECT_EQ(port.writes.size(), written);
}

TEST_F(LinkTest, ResetCycle) {
  link.ResetCycle();
  EXPECT_EQ(port.writes, (std::vector<uint8_t>{ResetValue, RunValue}));
}

// Samples the oscillator as scripted: the number of low samples out of 100.
class SampledPort : public Port {
 public:
  explicit SampledPort(int lowSamples) : lowSamples_(lowSamples) {}
  void WriteData(uint8_t) override {}
  uint8_t ReadStatus() override { return samples_++ < lowSamples_ ? 0 : OscillatorStatus; }

 private:
  int lowSamples_;
  int samples_ = 0;
};

TEST(CheckOscillator, PassesTwentyToEightyLowSamplesOfAHundred) {
  for (int low : {0, 19, 20, 50, 80, 81, 100}) {
    SampledPort port(low);
    StepClock clock;
    testing::FakeStopRequest stop;
    Timing timing(clock, stop);
    testing::MemoryConsole console;
    Link link(port, clock, stop, timing, console);
    const bool passes = low >= 20 && low <= 80;
    if (passes) {
      EXPECT_NO_THROW(link.CheckOscillator()) << low;
      EXPECT_EQ(console.raw(), "");
    } else {
      EXPECT_THROW(link.CheckOscillator(), RunEnd) << low;
      EXPECT_EQ(console.raw(), "Hardware Error, cannot detect 200KHz oscillator\r\n");
    }
  }
}

}  // namespace
}  // namespace isp84
