#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/read_session.h"
#include "e2e/session.h"
#include "hexfile/chip_image.h"
#include "testing/memory_object_file.h"

namespace isp84::testing {
namespace {

// The part's name option, where the part must be named.
std::vector<std::string> Named(const Part& part, std::vector<std::string> arguments) {
  if (!part.deviceId && &part != &Pic16c84) {
    arguments.insert(arguments.begin(), {"-p", PartOptionName(part)});
  }
  return arguments;
}

// The example made for the part: the 16C84's own, or the flash parts'.
std::string Example(const Part& part) {
  return ExampleFile(&part == &Pic16c84 ? "blink.hex" : "blink84a.hex");
}

class EachPart : public ::testing::TestWithParam<const Part*> {};

TEST_P(EachPart, VerifyComparesAndWritesNothing) {
  const Part& part = *GetParam();
  const ChipContents programmed =
      RunIsp84(Named(part, {"PROG"}), Example(part), ChipContents(part)).chip;

  const SessionResult same = RunIsp84(Named(part, {"--verify", "PROG"}), Example(part), programmed);
  EXPECT_EQ(same.exitCode, 0) << same.screen;
  EXPECT_NE(same.screen.find("Verify done:        No errors\nConfig word:"), std::string::npos)
      << same.screen;
  EXPECT_EQ(same.screen.find("Programming done"), std::string::npos);

  ChipContents changed = programmed;
  changed.program[0] = 0x0000;
  changed.eeprom[0] = 0x00;
  const SessionResult differs = RunIsp84(Named(part, {"--verify", "PROG"}), Example(part), changed);
  EXPECT_EQ(differs.exitCode, 1);
  EXPECT_NE(differs.screen.find("Verify done:        2 errors\n"), std::string::npos)
      << differs.screen;
  EXPECT_EQ(differs.chip, changed);
  EXPECT_EQ(differs.raw.find('*'), std::string::npos);
}

TEST_P(EachPart, EraseLeavesEveryCellBlankProtectedOrNot) {
  const Part& part = *GetParam();
  ChipContents full(part);
  std::ranges::fill(full.program, 0x0123);
  std::ranges::fill(full.ids, 0x0005);
  std::ranges::fill(full.eeprom, 0x42);
  ChipContents protectedFull = full;
  protectedFull.config &= static_cast<uint16_t>(~part.config.protection);
  for (const ChipContents& chip : {full, protectedFull}) {
    const SessionResult run = RunIsp84(Named(part, {"--erase"}), "", chip);
    EXPECT_EQ(run.exitCode, 0) << run.screen;
    EXPECT_TRUE(
        run.screen.ends_with("Erasing the chip.....\nErase done:         every cell "
                             "reads blank\n"))
        << run.screen;
    EXPECT_EQ(run.chip, ChipContents(part));
  }
}

TEST_P(EachPart, EraseSaysWhenACellStaysSet) {
  const Part& part = *GetParam();
  SimSettings settings;
  settings.stuck = {{0x0005, 0x0000}};
  const SessionResult run = RunIsp84(Named(part, {"--erase"}), "", ChipContents(part), settings);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.screen.ends_with("Erase done:         1 cell does not read blank\n"))
      << run.screen;
}

TEST_P(EachPart, CheckFindsTheChipAnswering) {
  const Part& part = *GetParam();
  const ChipContents programmed =
      RunIsp84(Named(part, {"PROG"}), Example(part), ChipContents(part)).chip;
  const SessionResult run = RunIsp84(Named(part, {"--check"}), "", programmed);
  EXPECT_EQ(run.exitCode, 0) << run.screen;
  EXPECT_NE(run.screen.find("Oscillator:         200 kHz\n"
                            "Data line:          follows 0 and 1, high when released\n"),
            std::string::npos)
      << run.screen;
  EXPECT_TRUE(run.screen.ends_with("Check done:         the programmer and the chip answer.\n"))
      << run.screen;
  EXPECT_EQ(run.chip, programmed);
}

// A blank chip, an empty socket, no Vpp and a data line stuck high all read
// blank: neither a read nor an erase may call that a success. The read
// still writes its image; the erase writes nothing.
TEST(BlankOrEmpty, ReadAndEraseSayNothingAnsweredWithExitCode3) {
  struct Case {
    const char* name;
    SimSettings settings;
    ChipContents chip;
  };
  ChipContents programmed;
  programmed.program[0] = 0x2805;
  programmed.eeprom[0] = 0x19;
  SimSettings empty;
  empty.noChip = true;
  SimSettings noVpp;
  noVpp.faults.noVpp = true;
  SimSettings stuckHigh;
  stuckHigh.faults.dataLine = CircuitFaults::DataLine::StuckHigh;
  const Case cases[] = {{"a blank PIC16C84", {}, ChipContents()},
                        {"an empty socket", empty, programmed},
                        {"no Vpp", noVpp, programmed},
                        {"a data line stuck high", stuckHigh, programmed}};
  const std::string explained =
      "no device ID answered.\n"
      "Without a write, a blank chip cannot be told from an empty socket, a\n"
      "missing Vpp or an open data line: check that the chip sits in its socket\n"
      "and that MCLR rises to 12-14 V, then program a file and verify it.\n"
      "A chip set to run with MCLR off reads so too: only a circuit with the\n"
      "VDD switch reaches it (--vdd-switch), Vpp first.\n";
  for (const Case& c : cases) {
    const SessionResult erase = RunIsp84({"--erase"}, "", c.chip, c.settings);
    EXPECT_EQ(erase.exitCode, 3) << c.name << "\n" << erase.screen;
    EXPECT_TRUE(
        erase.screen.ends_with("Erase done:         every cell reads blank and " + explained))
        << c.name << "\n"
        << erase.screen;
    EXPECT_EQ(erase.screen.find("Erasing"), std::string::npos) << c.name;
    if (!c.settings.noChip) {
      EXPECT_EQ(erase.chip, c.chip) << c.name;
    }

    MemoryFileWriter files;
    const SessionResult read = RunReadSession(files, Overwrite::Refuse, c.chip, c.settings);
    EXPECT_EQ(read.exitCode, 3) << c.name << "\n" << read.screen;
    EXPECT_TRUE(
        read.screen.ends_with("Output file written.\nEvery cell reads blank and " + explained))
        << c.name << "\n"
        << read.screen;
    EXPECT_EQ(files.files.at(ReadFile), ChipImageText(ChipContents()));
  }
}

// A blank PIC16F84A answers with its device ID: its erase is proved.
TEST(BlankOrEmpty, ADeviceIdShowsTheChipIsThere) {
  SimSettings settings;
  settings.socket = &Pic16f84a;
  const SessionResult run = RunIsp84({"--erase"}, "", ChipContents(Pic16f84a), settings);
  EXPECT_EQ(run.exitCode, 0) << run.screen;
  EXPECT_TRUE(run.screen.ends_with("Erase done:         every cell reads blank\n"));
}

INSTANTIATE_TEST_SUITE_P(, EachPart, ::testing::Values(&Pic16c84, &Pic16f84a, &Pic16f84, &Pic16f83),
                         [](const auto& each) { return std::string(each.param->name); });

TEST(Check, SaysWhatToLookAtOnTheBoard) {
  using Kind = OscillatorMode::Kind;
  using DataLine = CircuitFaults::DataLine;
  struct Case {
    const char* name;
    SimSettings settings;
    int exitCode;
    std::string end;
  };
  const std::string nothing =
      "Check done:         every word reads 3FFF.\n"
      "Without a write, a blank chip cannot be told from an empty socket, a\n"
      "missing Vpp or an open data line: check that the chip sits in its socket\n"
      "and that MCLR rises to 12-14 V, then program a file and verify it.\n"
      "A chip set to run with MCLR off reads so too: only a circuit with the\n"
      "VDD switch reaches it (--vdd-switch), Vpp first.\n";
  const std::string stuck =
      ": no square wave on pin 12; check the 200 kHz oscillator, its supply and its wire to the "
      "port\n";
  const Case cases[] = {
      {"a blank chip", {}, 3, "Chip answers:       Device ID 3FFF, Config Word 3FFF\n" + nothing},
      {"the oscillator stopped",
       {.oscillator = {Kind::Stop, 0}},
       1,
       "Oscillator:         stuck low" + stuck},
      {"the oscillator stuck high",
       {.oscillator = {Kind::High}},
       1,
       "Oscillator:         stuck high" + stuck},
      {"the oscillator stuck low",
       {.oscillator = {Kind::Low}},
       1,
       "Oscillator:         stuck low" + stuck},
      {"the data line stuck low",
       {.faults = {.dataLine = DataLine::StuckLow}},
       1,
       "Data line:          reads low whatever is driven: something holds it low; check RB7, "
       "the pull-up and the wire to pin 10\n"},
      {"the data line stuck high",
       {.faults = {.dataLine = DataLine::StuckHigh}},
       1,
       "Data line:          reads high whatever is driven: check the data driver and the wire "
       "from pin 2 through RB7 to pin 10\n"},
      {"no Vpp", {.faults = {.noVpp = true}}, 3, nothing},
      {"an empty socket", {.noChip = true}, 3, nothing},
  };
  for (const Case& c : cases) {
    ChipContents programmed;
    programmed.program[0] = 0x2805;
    programmed.config = 0x19;
    const bool blank = std::string(c.name) == "a blank chip";
    const SessionResult run =
        RunIsp84({"--check"}, "", blank ? ChipContents() : programmed, c.settings);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n" << run.screen;
    EXPECT_TRUE(run.screen.ends_with(c.end)) << c.name << "\n" << run.screen;
  }
}

}  // namespace
}  // namespace isp84::testing
