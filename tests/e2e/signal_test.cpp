#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <string_view>
#include <vector>

#include "chip/circuit_lines.h"
#include "e2e/session.h"
#include "sim/sim_clock.h"
#include "testing/memory_file_writer.h"
#include "testing/memory_object_file.h"
#include "testing/scratch_directory.h"

namespace isp84::testing {
namespace {

const std::string InterruptedLine = "Interrupted, chip left running.\n";

enum class Chip { Blank, Protected, HoldingBlink };

struct SignalCase {
  const char* name;
  std::vector<std::string> arguments;  // isp84's command line
  Chip chip;
  SignalAt signal;
  std::string lineBefore;  // the screen's line before InterruptedLine
  // The chip's last event before it leaves programming mode: the transfer
  // or the cycle under way, done. Empty when the chip never heard from it.
  std::string lastChipEvent;
  // From the signal to the end: the whole wait under way, which is never
  // cut short, and 1 ms for the transfer under way and the shutdown.
  int64_t mostMilliseconds;
  const char* example = "protect.hex";  // what the object file holds
};

void PrintTo(const SignalCase& c, std::ostream* out) {
  *out << c.name;
}

// The times come from traced runs of the same (isp84-sim --trace FILE
// --signal NAME@MS ...): each lies inside the phase its row names, which the
// last chip event confirms.
const SignalCase SignalCases[] = {
    // The calibration's delays are no cycle: it stops after the one under way,
    // of 12 ms at most; the first comes after up to 10 ms waiting for the
    // hundredths to change.
    {"AtTheStart", {"protect"}, Chip::Protected, {SIGINT, 0}, "Delay loop cal:  ", "", 16},
    {"DuringTheCalibration",
     {"protect"},
     Chip::Protected,
     {SIGTERM, 150},
     "Delay loop cal:  ",
     "",
     13},
    // The erase's 30 ms wait.
    {"DuringTheEraseOfAProtectedChip",
     {"protect"},
     Chip::Protected,
     {SIGHUP, 1540},
     "Code protected part, bulk erasing.....",
     "chip erased, protection lifted",
     31},
    // The 30 ms wait of the cycle that programs the word at 0002: the word
    // is written, and its "*" shows it.
    {"InTheMiddleOfAProgrammingCycle",
     {"protect"},
     Chip::Protected,
     {SIGINT, 2760},
     "Program memory Addr: 0002 := 0186*",
     "programming cycle written 0x0002 := 0x0186",
     31},
    {"DuringARead",
     {"--read", "read.hex"},
     Chip::Blank,
     {SIGTERM, 1800},
     "Reading Program memory Addr: 01FD",
     "command 4 read program data -> 0x3FFF at 0x01FD",
     1},
    {"DuringTheVerify",
     {"--verify", "blink"},
     Chip::HoldingBlink,
     {SIGHUP, 1634},
     "Verifying...",
     "command 4 read program data -> 0x3FFF at 0x0003",
     1,
     "blink.hex"},
    {"DuringTheEraseMode",
     {"--erase"},
     Chip::Protected,
     {SIGINT, 4352},
     "Erasing the chip.....",
     "bulk erase of EE data",
     31},
    // In a 100 ms step of the programming mode entry, before the programming
    // voltage is on.
    {"DuringTheCheck",
     {"--check"},
     Chip::Blank,
     {SIGTERM, 600},
     "Data line:          follows 0 and 1, high when released",
     "",
     101},
};

ChipContents StartingChip(Chip chip, SimSettings& settings) {
  if (chip == Chip::Protected) settings.protect = true;
  if (chip != Chip::HoldingBlink) return ChipContents{};
  MemoryObjectFile blink(ExampleFile("blink.hex"));
  return RunSession(blink, {"blink"}).chip;
}

struct SignalledRun {
  SessionResult session;
  std::vector<std::string> chipEvents;
  MemoryFileWriter files;
};

SignalledRun RunWithSignal(const SignalCase& c) {
  const ScratchDirectory directory;
  SimSettings settings;
  settings.signal = c.signal;
  settings.traceFile = directory.File("chip.trace");
  const ChipContents chip = StartingChip(c.chip, settings);
  MemoryObjectFile file(ExampleFile(c.example));
  SignalledRun run;
  run.session = RunSession(file, run.files, c.arguments, chip, settings);
  run.chipEvents = ChipEvents(directory.Read("chip.trace"));
  return run;
}

class SignalDuringARun : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalDuringARun, LeavesTheChipRunningAndEndsWithTheSignalsExitCode) {
  const SignalCase& c = GetParam();
  const SignalledRun signalled = RunWithSignal(c);
  const SessionResult& run = signalled.session;
  const std::vector<std::string>& events = signalled.chipEvents;

  EXPECT_EQ(run.exitCode, 128 + c.signal.number);
  EXPECT_TRUE(run.screen.ends_with("\n" + c.lineBefore + "\n" + InterruptedLine)) << run.screen;
  EXPECT_EQ(run.lastData, RunValue);
  // A read writes its file only once the whole chip is read.
  EXPECT_TRUE(signalled.files.files.empty());
  EXPECT_LE(run.simulatedNanoseconds - c.signal.milliseconds * NanosecondsPerMillisecond,
            c.mostMilliseconds * NanosecondsPerMillisecond);
  EXPECT_EQ(std::ranges::count(events, "programming cycle spoiled"), 0);
  if (c.lastChipEvent.empty()) {
    EXPECT_EQ(std::ranges::count(events, "enter programming mode"),
              std::ranges::count(events, "leave programming mode"));
    return;
  }
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.back(), "leave programming mode");
  EXPECT_EQ(events[events.size() - 2], c.lastChipEvent);
}

INSTANTIATE_TEST_SUITE_P(, SignalDuringARun, ::testing::ValuesIn(SignalCases),
                         [](const auto& each) { return std::string(each.param.name); });

// The word whose cycle the signal came in is in the chip; the next word's
// load never began.
TEST(Signal, TheProgrammingCycleUnderWayEndsWithItsWordInTheChip) {
  const auto cycle = std::ranges::find(
      SignalCases, std::string_view("InTheMiddleOfAProgrammingCycle"), &SignalCase::name);
  ASSERT_NE(cycle, std::end(SignalCases));
  const ChipContents chip = RunWithSignal(*cycle).session.chip;
  EXPECT_EQ(chip.program[2], 0x0186);
  EXPECT_EQ(chip.program[3], BlankWord);
}

}  // namespace
}  // namespace isp84::testing
