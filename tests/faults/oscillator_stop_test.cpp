#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/session.h"
#include "sim/sim_clock.h"
#include "testing/memory_object_file.h"
#include "testing/scratch_directory.h"

namespace isp84::testing {
namespace {

const std::string CannotDetect = "Hardware Error, cannot detect 200KHz oscillator\n";
const std::string Stopped = "Hardware Error, 200KHz oscillator stopped\n";

struct StopCase {
  const char* name;
  int64_t stopMilliseconds;
  std::string screenEnd;  // what the screen shows last
  // The chip's last event before it leaves programming mode: where the
  // stop caught the run. Empty when the chip never heard from it.
  std::string lastChipEvent;
  int exitCode = 1;
};

void PrintTo(const StopCase& c, std::ostream* out) {
  *out << c.name;
}

// A protected chip and a file that asks for protection take the run through
// every phase. A stop ends the open progress line before its report. The stop times come from a
// traced run of the same (isp84-sim --protect --trace FILE --vcd FILE examples/protect.hex): each
// lies inside the phase its row names, which the last chip event confirms.
const StopCase StopCases[] = {
    {"AtTheStart", 0, "Delay loop cal:     1.0\n" + CannotDetect, ""},
    // The calibration never looks at the oscillator; the check after it does.
    {"DuringTheCalibration", 200, "Delay loop cal:     1.0\n" + CannotDetect, ""},
    {"EarlyInTheOscillatorCheck", 440, "Delay loop cal:     1.0\n" + CannotDetect, ""},
    // Enough samples were taken while it ran: the first transfer notices.
    {"LateInTheOscillatorCheck", 520, "Code Checksum:      5E9C\n" + Stopped,
     "enter programming mode"},
    {"DuringProgrammingModeEntry", 700, "Code Checksum:      5E9C\n" + Stopped,
     "enter programming mode"},
    {"InTheMiddleOfARead", 1032, "Code Checksum:      5E9C\n" + Stopped,
     "command 4 read program data -> 0x3FFF at 0x2006"},
    {"DuringTheEraseOfAProtectedChip", 1540, "Code protected part, bulk erasing.....\n" + Stopped,
     "chip erased, protection lifted"},
    {"InTheMiddleOfACommand", 2756, "Program memory Addr: 0002 := 0186*\n" + Stopped,
     "programming cycle written 0x0002 := 0x0186"},
    {"InTheMiddleOfADataFrame", 2848, "Program memory Addr: 0005 := 2804\n" + Stopped,
     "command 4 read program data -> 0x3FFF at 0x0005"},
    {"DuringTheVerifyPass", 3300, "Verifying...\n" + Stopped, "enter programming mode"},
    {"DuringTheConfigurationReport", 5085, "Verify done:        No errors\n" + Stopped,
     "command 4 read program data -> 0x000C at 0x2001"},
    // The protection's cycle needs no oscillator; its read-back does.
    {"DuringTheProtection", 5860, "protecting now...\n" + Stopped, "enter programming mode"},
    // The read-back's last frame is in: nothing is lost.
    {"AfterTheLastTransfer", 6440, "protecting now...\n",
     "command 4 read program data -> 0x3FE9 at 0x2007", 0},
};

// Giving up takes 50 ms after the first transfer that waits in vain; the
// longest stretch without a transfer is a programming-mode entry (500 ms).
constexpr int64_t MostNanosecondsAfterTheStop = 1'000 * NanosecondsPerMillisecond;

class OscillatorStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(OscillatorStop, EndsTheRunWithItsReportSoonAfter) {
  const StopCase& c = GetParam();
  const ScratchDirectory directory;
  SimSettings settings;
  settings.protect = true;
  settings.oscillator = {OscillatorMode::Kind::Stop, c.stopMilliseconds};
  settings.traceFile = directory.File("chip.trace");
  MemoryObjectFile file(ExampleFile("protect.hex"));

  const SessionResult run = RunSession(file, {"protect"}, std::nullopt, settings);

  EXPECT_EQ(run.exitCode, c.exitCode);
  EXPECT_TRUE(run.screen.ends_with(c.screenEnd)) << run.screen;
  EXPECT_LT(run.simulatedNanoseconds,
            c.stopMilliseconds * NanosecondsPerMillisecond + MostNanosecondsAfterTheStop);
  std::vector<std::string> events = ChipEvents(directory.Read("chip.trace"));
  if (!events.empty() && events.back() == "leave programming mode") events.pop_back();
  EXPECT_EQ(events.empty() ? "" : events.back(), c.lastChipEvent);
}

INSTANTIATE_TEST_SUITE_P(, OscillatorStop, ::testing::ValuesIn(StopCases),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace isp84::testing
