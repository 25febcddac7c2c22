#include <gtest/gtest.h>

#include <csignal>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/session.h"
#include "hexfile/chip_image.h"
#include "script/small_file.h"
#include "testing/child_process.h"
#include "testing/scratch_directory.h"

namespace isp84::testing {
namespace {

struct SerialCase {
  const char* address;
  std::vector<std::string> options;
  int32_t first;                   // word address of the first cell
  std::vector<uint16_t> expected;  // of number 41
};

// One region each, program memory as RETLW words.
const SerialCase SerialCases[] = {
    {"0100", {}, 0x0100, {0x3430, 0x3430, 0x3434, 0x3431}},
    {"0x2000", {"--serial-format", "hex"}, 0x2000, {0x0, 0x0, 0x2, 0x9}},
    {"2110", {"--serial-format", "bin", "--serial-width", "3"}, 0x2110, {0x00, 0x00, 0x29}},
};

std::vector<std::string> SerialArguments(const SerialCase& c, const std::string& counter) {
  std::vector<std::string> arguments = {"--serial", c.address, "--serial-file", counter};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  arguments.push_back("PROG");
  return arguments;
}

class Serial : public ::testing::TestWithParam<const Part*> {};

TEST_P(Serial, EachRegionGetsTheNumberAndTheCounterMovesOn) {
  const Part& part = *GetParam();
  const ScratchDirectory directory;
  const std::string counter = directory.File("serial");
  for (const SerialCase& c : SerialCases) {
    directory.Write("serial", "41\n");
    const SessionResult run =
        RunIsp84(SerialArguments(c, counter), SmallFile(part), ChipContents(part));
    EXPECT_EQ(run.exitCode, 0) << run.screen;
    EXPECT_EQ(run.report.serial, "41");
    EXPECT_NE(run.screen.find("Serial number:      41\n"), std::string::npos) << run.screen;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      const int32_t address = c.first + static_cast<int32_t>(i);
      EXPECT_EQ(CellValue(run.chip, *ChipCellAt(part, address)), c.expected[i])
          << c.address << " cell " << i;
    }
    EXPECT_EQ(directory.Read("serial"), "42\n") << c.address;
  }
}

// A chip that fails, or a number that cannot be written, uses no number.
TEST_P(Serial, AFailedChipUsesNoNumber) {
  const Part& part = *GetParam();
  const ScratchDirectory directory;
  const std::string counter = directory.File("serial");
  directory.Write("serial", "41\n");
  SimSettings stuck;
  stuck.stuck = {{0x0101, 0x0000}};
  const SessionResult failed = RunIsp84(SerialArguments(SerialCases[0], counter), SmallFile(part),
                                        ChipContents(part), stuck);
  EXPECT_EQ(failed.exitCode, 1) << failed.screen;
  EXPECT_EQ(directory.Read("serial"), "41\n");
  directory.Write("serial", "10000\n");
  const SessionResult tooLong =
      RunIsp84(SerialArguments(SerialCases[0], counter), SmallFile(part), ChipContents(part));
  EXPECT_EQ(tooLong.exitCode, 1);
  EXPECT_TRUE(tooLong.screen.ends_with(
      "Serial number: serial number 10000 has more than 4 digits, exiting.\n"))
      << tooLong.screen;
  EXPECT_EQ(tooLong.chip, ChipContents(part));
  EXPECT_EQ(directory.Read("serial"), "10000\n");
}

INSTANTIATE_TEST_SUITE_P(Families, Serial, ::testing::ValuesIn(Families),
                         [](const auto& each) { return PartOptionName(*each.param); });

TEST(Serial, RefusesCellsOutsideTheRegion) {
  const ScratchDirectory directory;
  const std::string counter = directory.File("serial");
  const struct {
    std::vector<std::string> options;
    const char* line;
  } cases[] = {
      {{"--serial", "2007"},
       "the serial number's address 2007 is in no program memory, ID locations or EE data of "
       "this part"},
      {{"--serial", "2002"}, "the serial number's 4 cells from 2002 run past the ID location"},
      {{"--serial", "2000", "--serial-format", "bin", "--serial-width", "1"},
       "the ID locations take a serial number as digits, not bytes"},
  };
  for (const auto& c : cases) {
    directory.Write("serial", "1\n");
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"--serial-file", counter, "PROG"});
    const SessionResult run = RunIsp84(arguments, SmallFile(Pic16f84a), ChipContents(Pic16f84a));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.screen.ends_with(std::string("Serial number: ") + c.line + ", exiting.\n"))
        << run.screen;
    EXPECT_EQ(directory.Read("serial"), "1\n");
  }
}

// A signal at any point: the number is used exactly when the run succeeds,
// a stop after the verify (in the configuration report) included.
TEST(Serial, ASignalAtEachPointUsesTheNumberOnlyOnSuccess) {
  const ScratchDirectory directory;
  const std::string counter = directory.File("serial");
  directory.Write("serial", "41\n");
  const SessionResult whole = RunIsp84(SerialArguments(SerialCases[0], counter),
                                       SmallFile(Pic16f84a), ChipContents(Pic16f84a));
  ASSERT_EQ(whole.exitCode, 0);
  const int64_t lastMs = whole.simulatedNanoseconds / 1'000'000;
  bool stoppedAfterVerify = false;
  for (int64_t ms = 0; ms <= lastMs; ms += lastMs / 40) {
    directory.Write("serial", "41\n");
    SimSettings settings;
    settings.signal = {SIGINT, ms};
    const SessionResult run = RunIsp84(SerialArguments(SerialCases[0], counter),
                                       SmallFile(Pic16f84a), ChipContents(Pic16f84a), settings);
    EXPECT_EQ(directory.Read("serial"), run.exitCode == 0 ? "42\n" : "41\n") << ms << run.screen;
    if (run.exitCode == 130 && run.screen.find("Verify done:") != std::string::npos) {
      stoppedAfterVerify = true;
    }
  }
  EXPECT_TRUE(stoppedAfterVerify);
}

std::vector<std::string> SimArguments(const std::string& counter,
                                      std::vector<std::string> more = {}) {
  std::vector<std::string> arguments = {ISP84_SIM,  "--socket", "16f84a",        "-q",
                                        "--serial", "2100",     "--serial-file", counter};
  arguments.insert(arguments.end(), more.begin(), more.end());
  arguments.push_back(ISP84_EXAMPLES_DIR "/blink84a.hex");
  return arguments;
}

// Runs at once on one counter: no number twice, each in its run's log line.
TEST(Serial, RunsAtOnceNeverShareANumber) {
  const ScratchDirectory directory;
  directory.Write("serial", "500\n");
  constexpr int Runs = 6;
  for (const int exitCode : RunChildrenAtOnce(
           SimArguments(directory.File("serial"), {"--log", directory.File("log")}), Runs)) {
    EXPECT_EQ(exitCode, 0);
  }
  std::set<std::string> numbers;
  std::istringstream lines(directory.Read("log"));
  for (std::string line; std::getline(lines, line);) {
    numbers.insert(nlohmann::json::parse(line)["serial"].get<std::string>());
  }
  EXPECT_EQ(numbers.size(), static_cast<std::size_t>(Runs));
  EXPECT_EQ(*numbers.begin(), "500");
  EXPECT_EQ(directory.Read("serial"), std::to_string(500 + Runs) + "\n");
}

// No room on the disk for the counter: the chip that holds the number fails,
// with the error's number, and the counter still gives it.
TEST(Serial, AFullDiskFailsTheChipAndKeepsTheNumber) {
  const ScratchDirectory directory;
  directory.Write("serial", "77\n");
  std::vector<std::string> arguments = {"sh", "-c", "trap '' XFSZ; exec prlimit --fsize=0 \"$@\"",
                                        "sh"};
  const std::vector<std::string> sim = SimArguments(directory.File("serial"));
  arguments.insert(arguments.end(), sim.begin(), sim.end());
  const ChildEnd end = RunChild({.arguments = arguments});
  EXPECT_EQ(end.exitCode, EFBIG) << end.err;
  EXPECT_EQ(directory.Read("serial"), "77\n");
  EXPECT_EQ(directory.Files().size(), 1u);
}

}  // namespace
}  // namespace isp84::testing
