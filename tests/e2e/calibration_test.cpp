#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/session.h"
#include "hexfile/chip_image.h"
#include "hexfile/hex_writer.h"
#include "platform/text_object_file.h"
#include "run/request.h"
#include "sim/chip_map.h"
#include "testing/chip_holds_file.h"
#include "testing/memory_file_writer.h"
#include "testing/memory_object_file.h"
#include "testing/memory_state_files.h"
#include "testing/scratch_directory.h"
#include "testing/sim_run.h"
#include "text/format.h"

namespace isp84::testing {
namespace {

constexpr int32_t Osccal = 0x03FF;
constexpr uint16_t BandGapBits = 0x3000;

// A file as the compilers write them for these parts: band gap bits 11 and,
// here, a RETLW of its own at 0x3FF; config asks for INTOSC with MCLR on.
std::string CalibratedPartFile(uint16_t firstWord, uint16_t config = 0x31E4) {
  ChipContents chip(Pic12f675);
  chip.program[0] = firstWord;
  chip.program[Osccal] = 0x34AA;
  chip.config = config;
  chip.eeprom[0] = 0x42;
  return ChipImageText(chip);
}

bool KeepsFactoryCalibration(const ChipContents& chip) {
  return chip.program[Osccal] == FactoryCalibrationWords.osccal &&
         (chip.config & BandGapBits) == FactoryCalibrationWords.configBits;
}

ChipContents Protected(ChipContents chip) {
  chip.config &= static_cast<uint16_t>(~Pic12f675.config.protection);
  return chip;
}

ChipContents Programmed(uint16_t firstWord) {
  ChipContents chip = FactoryChip(Pic12f675);
  chip.program[0] = firstWord;
  return chip;
}

struct KeepCase {
  const char* name;
  std::vector<std::string> arguments;
  ChipContents chip;
  bool erases;
  uint16_t osccal;
  uint16_t bandGap;
};

class Keeping : public ::testing::TestWithParam<KeepCase> {};

// Whatever the run must erase, the chip ends with the calibration kept or
// asked for, the state file gone, and the file's verified.
TEST_P(Keeping, ProgramsAndKeepsOrWritesTheCalibration) {
  const KeepCase& c = GetParam();
  MemoryStateFiles state;
  const SessionResult run = RunIsp84(c.arguments, CalibratedPartFile(0x3001), c.chip, state);
  EXPECT_EQ(run.exitCode, 0) << run.screen;
  EXPECT_EQ(run.chip.program[0], 0x3001);
  EXPECT_EQ(run.chip.program[Osccal], c.osccal);
  EXPECT_EQ(run.chip.config & BandGapBits, c.bandGap);
  EXPECT_EQ(run.screen.find("Calibration saved:") != std::string::npos, c.erases) << run.screen;
  EXPECT_TRUE(state.files.empty());
}

INSTANTIATE_TEST_SUITE_P(
    , Keeping,
    ::testing::Values(
        // The file names every cell, so a chip that differs is erased first.
        KeepCase{"Factory", {"PROG"}, FactoryChip(Pic12f675), true, 0x3480, 0x2000},
        KeepCase{"ErasedFirst", {"PROG"}, Programmed(0x0000), true, 0x3480, 0x2000},
        KeepCase{
            "EraseAsked", {"--erase-first", "PROG"}, FactoryChip(Pic12f675), true, 0x3480, 0x2000},
        KeepCase{"Protected", {"PROG"}, Protected(Programmed(0x3001)), true, 0x3480, 0x2000},
        KeepCase{"Overwritten",
                 {"--overwrite-calibration", "PROG"},
                 Programmed(0x0000),
                 false,
                 0x34AA,
                 0x3000},
        KeepCase{"OsccalOntoALostOne",
                 {"--osccal", "3490", "PROG"},
                 ChipContents(Pic12f675),
                 true,
                 0x3490,
                 0x3000},
        KeepCase{"OsccalWithAnErase",
                 {"--osccal", "3490", "PROG"},
                 Programmed(0x0000),
                 true,
                 0x3490,
                 0x2000}),
    [](const auto& each) { return std::string(each.param.name); });

TEST(Calibration, TheFileIsNotWrittenOverItAndThatIsSaidOnOneLine) {
  const SessionResult run = RunIsp84({"PROG"}, CalibratedPartFile(0x3001), FactoryChip(Pic12f675));
  EXPECT_NE(run.screen.find("Calibration:        OSCCAL 3480, band gap 10 kept, not the file's\n"),
            std::string::npos)
      << run.screen;
  EXPECT_NE(run.screen.find("OSCCAL:             3480\n"), std::string::npos);
}

TEST(Calibration, ALostOsccalIsReportedByTheReportAndTheCheck) {
  const SessionResult check = RunIsp84({"--check"}, "", ChipContents(Pic12f675));
  EXPECT_NE(check.screen.find("OSCCAL:             3FFF, not a RETLW: lost; --osccal writes one"),
            std::string::npos)
      << check.screen;
  const SessionResult run = RunIsp84({"PROG"}, CalibratedPartFile(0x3001), ChipContents(Pic12f675));
  EXPECT_NE(run.screen.find("OSCCAL:             3FFF, not a RETLW: lost"), std::string::npos);
}

TEST(Calibration, EraseKeepsItAndVerifyComparesWithTheChip) {
  const SessionResult erase = RunIsp84({"--erase"}, "", Protected(Programmed(0x3001)));
  EXPECT_EQ(erase.exitCode, 0) << erase.screen;
  EXPECT_TRUE(KeepsFactoryCalibration(erase.chip));
  EXPECT_EQ(erase.chip.program[0], BlankWord);

  const SessionResult programmed =
      RunIsp84({"PROG"}, CalibratedPartFile(0x3001), FactoryChip(Pic12f675));
  const SessionResult verify =
      RunIsp84({"--verify", "PROG"}, CalibratedPartFile(0x3001), programmed.chip);
  EXPECT_EQ(verify.exitCode, 0) << verify.screen;
}

TEST(Calibration, AReadBackProgramsOntoTheSameChipWithoutAChange) {
  const ChipContents chip = Programmed(0x3001);
  MemoryFileWriter files;
  MemoryObjectFile unused("", TestFileDate);
  const SessionResult read = RunSession(unused, files, {"--read", "IMAGE"}, chip);
  ASSERT_EQ(read.exitCode, 0) << read.screen;
  const std::string image = files.files.begin()->second;
  const SessionResult again = RunIsp84({"PROG"}, image, read.chip);
  EXPECT_EQ(again.exitCode, 0) << again.screen;
  EXPECT_EQ(again.screen.find('*'), std::string::npos) << again.screen;
  EXPECT_EQ(again.chip, chip);
}

// The moments of an erase run, as the chip's trace shows them, in ms.
struct Phases {
  double eraseBegins;
  double osccalWritten;
  double configWritten;
};

double TimeOf(const std::string& trace, const std::string& event) {
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(event) != std::string::npos) return std::stod(line.substr(0, line.find(" ms")));
  }
  ADD_FAILURE() << "no " << event;
  return 0;
}

Phases PhasesOfAnErase() {
  const ScratchDirectory directory;
  SimSettings settings;
  settings.traceFile = directory.File("trace");
  RunIsp84({"PROG"}, CalibratedPartFile(0x3001), Programmed(0x0000), settings);
  const std::string trace = directory.Read("trace");
  return {TimeOf(trace, "programming cycle begins: bulk erase"), TimeOf(trace, "written 0x03FF"),
          TimeOf(trace, "written 0x2007")};
}

enum class Cut { Signal, OscillatorStop };

struct CutCase {
  const char* name;
  double Phases::*after;
  double offsetMs;
  Cut cut;
};

class CutPoint : public ::testing::TestWithParam<CutCase> {};

// Cut at each phase of save, erase and restore, the calibration is on the
// chip or in the state file; the next run puts it on the chip and removes
// the file.
TEST_P(CutPoint, CalibrationIsOnTheChipOrInTheStateFile) {
  const CutCase& c = GetParam();
  static const Phases phases = PhasesOfAnErase();
  const auto at = static_cast<int64_t>(phases.*c.after + c.offsetMs);
  SimSettings settings;
  if (c.cut == Cut::Signal) {
    settings.signal = {SIGINT, at};
  } else {
    settings.oscillator = {OscillatorMode::Kind::Stop, at};
  }
  MemoryStateFiles state;
  const SessionResult cut =
      RunIsp84({"PROG"}, CalibratedPartFile(0x3001), Programmed(0x0000), state, settings);
  EXPECT_NE(cut.exitCode, 0) << cut.screen;
  const bool onChip = KeepsFactoryCalibration(cut.chip);
  const bool inFile = state.files.contains("12f675-0FC4.calibration") &&
                      state.files["12f675-0FC4.calibration"].find(
                          "osccal 3480\nconfig-bits 2000") != std::string::npos;
  EXPECT_TRUE(onChip || inFile) << cut.screen;

  const SessionResult next = RunIsp84({"PROG"}, CalibratedPartFile(0x3001), cut.chip, state);
  EXPECT_EQ(next.exitCode, 0) << next.screen;
  EXPECT_TRUE(KeepsFactoryCalibration(next.chip)) << next.screen;
  EXPECT_TRUE(state.files.empty()) << next.screen;
}

INSTANTIATE_TEST_SUITE_P(
    , CutPoint,
    ::testing::Values(
        CutCase{"SignalAfterTheSave", &Phases::eraseBegins, -150, Cut::Signal},
        CutCase{"SignalDuringTheErase", &Phases::eraseBegins, 1, Cut::Signal},
        CutCase{"SignalBeforeTheRestore", &Phases::eraseBegins, 9, Cut::Signal},
        CutCase{"SignalDuringTheRestore", &Phases::osccalWritten, 0.5, Cut::Signal},
        CutCase{"SignalAtTheReadBack", &Phases::configWritten, 50, Cut::Signal},
        CutCase{"OscillatorAfterTheSave", &Phases::eraseBegins, -150, Cut::OscillatorStop},
        CutCase{"OscillatorBeforeTheRestore", &Phases::eraseBegins, 9, Cut::OscillatorStop},
        CutCase{"OscillatorDuringTheRestore", &Phases::osccalWritten, 0.5, Cut::OscillatorStop}),
    [](const auto& each) { return std::string(each.param.name); });

// What a run saves before its erase, for the chip the tests program.
std::string SavedState(uint16_t osccal, uint16_t bandGap) {
  return "isp84 factory calibration, saved before a bulk erase\npart PIC12F675\n"
         "device-id 0FC4\nosccal " +
         HexWordText(osccal) + "\nconfig-bits " + HexWordText(bandGap) + "\n";
}
constexpr const char* StateFile = "12f675-0FC4.calibration";

// A chip that a failed run left without its values, which wait in the
// state file: a write of the configuration word after the restore (the
// programming pass's, the protection's) cleared bits; or a restore that
// failed, after which the file's protection was still written. The next run
// erases and puts the values back.
TEST(Calibration, ChipsAFailedRunLeftWithoutThemArePutRightByTheNextRun) {
  ChipContents cleared = Programmed(0x3001);
  cleared.config &= static_cast<uint16_t>(~BandGapBits);
  cleared.program[Osccal] = 0x3400;
  ChipContents protectedBlank = Protected(Programmed(0x3001));
  SetCalibration(protectedBlank, {BlankWord, BandGapBits});
  for (const ChipContents& chip : {cleared, protectedBlank}) {
    MemoryStateFiles state;
    state.files[StateFile] = SavedState(0x3480, 0x2000);
    const SessionResult next = RunIsp84({"PROG"}, CalibratedPartFile(0x3001), chip, state);
    EXPECT_EQ(next.exitCode, 0) << next.screen;
    EXPECT_TRUE(KeepsFactoryCalibration(next.chip)) << next.screen;
    EXPECT_TRUE(state.files.empty()) << next.screen;
  }
}

// Values saved for a chip that is not in the socket are its only copy.
TEST(Calibration, AnotherChipsSavedValuesAreNeverWrittenOver) {
  MemoryStateFiles state;
  state.files[StateFile] = SavedState(0x3450, 0x1000);
  const ChipContents chip = Programmed(0x0000);
  const SessionResult run = RunIsp84({"PROG"}, CalibratedPartFile(0x3001), chip, state);
  EXPECT_EQ(run.exitCode, 1) << run.screen;
  EXPECT_EQ(run.chip, chip);
  EXPECT_EQ(state.files[StateFile], SavedState(0x3450, 0x1000));
  EXPECT_NE(run.screen.find("holds another chip's"), std::string::npos) << run.screen;
}

// A program run of file on the chip, from a socket of its part.
SimRunOutcome ProgramRun(const std::string& file, const ChipContents& chip,
                         const SimSettings& settings, StateFiles& state) {
  TextObjectFile objectFile(file);
  return RunSimulated(
      {.settings = settings, .chip = chip, .objectFile = &objectFile, .state = &state},
      Request{.mode = Mode::Program, .file = "chip", .part = chip.part});
}

// A program run, traced, and the Vpp rises of the entries in whose trace a
// line holds every one of the texts.
struct TracedRun {
  SimRunOutcome run;
  std::vector<std::size_t> entries;
};
TracedRun TracedProgramRun(const std::string& file, const ChipContents& chip,
                           std::initializer_list<std::string_view> texts, SimSettings traced = {}) {
  const ScratchDirectory directory;
  traced.traceFile = directory.File("trace");
  MemoryStateFiles state;
  TracedRun clean{ProgramRun(file, chip, traced, state), {}};
  std::istringstream lines(directory.Read("trace"));
  std::size_t entries = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("enter programming mode") != std::string::npos) ++entries;
    const bool holds = std::ranges::all_of(
        texts, [&](std::string_view text) { return line.find(text) != std::string::npos; });
    if (holds && (clean.entries.empty() || clean.entries.back() != entries - 1)) {
      clean.entries.push_back(entries - 1);
    }
  }
  return clean;
}

// The protection's write comes after the verify pass, with only its own
// read-back and the settle after it. A fault at any data bit the chip latches
// or any clock edge of the entry that writes it never leaves the chip
// without the calibration and the state file empty, and never gives exit 0
// on a chip that does not hold the file.
TEST(Calibration, NoFaultInTheProtectionsWriteLosesIt) {
  const std::string file = ExampleFile("protect675.hex");
  // A chip the file's words need an erase on: the values are saved.
  const ChipContents start = Programmed(0x0000);
  const TracedRun clean = TracedProgramRun(file, start, {"programming cycle begins at 0x2007"});
  ASSERT_EQ(clean.run.exitCode, 0);
  const std::vector<CircuitEvents>& rises = clean.run.eventsAtVppRises;
  const std::size_t protection = clean.entries.back();
  ASSERT_LT(protection + 1, rises.size());
  int64_t sessions = 0;
  for (const PlacedFault::Kind kind :
       {PlacedFault::Kind::Latch, PlacedFault::Kind::ClockPlus, PlacedFault::Kind::ClockMinus}) {
    for (int64_t position = rises[protection].Of(kind) + 1;
         position <= rises[protection + 1].Of(kind); ++position) {
      ++sessions;
      MemoryStateFiles state;
      SimSettings settings;
      settings.placedFaults = {{kind, position}};
      const SimRunOutcome faulty = ProgramRun(file, start, settings, state);
      const std::string where =
          std::to_string(static_cast<int>(kind)) + "@" + std::to_string(position);
      if (faulty.exitCode == 0) {
        EXPECT_TRUE(ChipHoldsFile(faulty.chip, file)) << where;
        EXPECT_TRUE(state.files.empty()) << where;
      }
      if (KeepsFactoryCalibration(faulty.chip)) continue;
      ASSERT_FALSE(state.files.empty()) << where << ": lost";
      const SimRunOutcome next = ProgramRun(file, faulty.chip, {}, state);
      EXPECT_TRUE(KeepsFactoryCalibration(next.chip)) << where << ": not put back";
    }
  }
  EXPECT_GT(sessions, 300);
}

// Latched bits counted from a calibration read's entry, the commands six
// bits each, sent low bit first, and the data frames sixteen: bit 2 of the tenth increment (6),
// which flipped makes a load (2), and bit 2 of the read of OSCCAL after 1,023 increments (4), which
// flipped makes Load Configuration (0). Each read first reads word 0: a command and a data frame,
// 22 bits.
constexpr int64_t TenthIncrementsBit2 = 22 + 9 * 6 + 3;
constexpr int64_t OsccalReadsBit2 = 22 + 1023 * 6 + 3;

struct AstrayCase {
  const char* name;
  int64_t bit;  // the latched bit flipped, counted from each read's entry
};

class Astray : public ::testing::TestWithParam<AstrayCase> {};

// Reads that went astray alike read 3FFF, as an erased OSCCAL and band gap
// bits read: two of them agree, but prove nothing. One latched bit in each
// of the first two reads, the commands sent low bit first:
// - turns the tenth increment (6) into a load (2), whose data frame takes
//   the commands that follow: the chip is out of step and drives nothing;
// - turns the read of OSCCAL (4) into Load Configuration (0), whose data
//   frame is the read's: the chip, in step, reads a blank row of its
//   configuration space.
TEST_P(Astray, ReadsProveNothing) {
  const std::string file = CalibratedPartFile(0x3001);
  const ChipContents start = Programmed(0x0000);
  const TracedRun clean = TracedProgramRun(file, start, {"read program data", "at 0x03FF"});
  ASSERT_EQ(clean.run.exitCode, 0);
  ASSERT_GE(clean.entries.size(), 2u);
  SimSettings settings;
  for (const std::size_t entry : {clean.entries[0], clean.entries[1]}) {
    settings.placedFaults.push_back(
        {PlacedFault::Kind::Latch, clean.run.eventsAtVppRises[entry].latches + GetParam().bit});
  }
  MemoryStateFiles state;
  const SimRunOutcome faulty = ProgramRun(file, start, settings, state);
  EXPECT_EQ(faulty.exitCode, 0);
  EXPECT_TRUE(KeepsFactoryCalibration(faulty.chip));
  EXPECT_TRUE(state.files.empty());
}

INSTANTIATE_TEST_SUITE_P(, Astray,
                         ::testing::Values(AstrayCase{"OutOfStep", TenthIncrementsBit2},
                                           AstrayCase{"IntoTheConfigurationSpace",
                                                      OsccalReadsBit2}),
                         [](const auto& each) { return std::string(each.param.name); });

// The check shows no OSCCAL from a read whose chip fell out of step: the
// tenth increment of its read made a load, as in Astray.
TEST(Calibration, TheCheckShowsNoOsccalFromAChipOutOfStep) {
  const SimRunOutcome clean =
      RunSimulated({.chip = FactoryChip(Pic12f675)},
                   Request{.mode = Mode::Check, .file = std::nullopt, .part = &Pic12f675});
  ASSERT_FALSE(clean.eventsAtVppRises.empty());
  SimSettings settings;
  settings.placedFaults = {
      {PlacedFault::Kind::Latch, clean.eventsAtVppRises.back().latches + TenthIncrementsBit2}};
  const SessionResult check = RunIsp84({"--check"}, "", FactoryChip(Pic12f675), settings);
  EXPECT_NE(check.screen.find("OSCCAL:             not read: the chip fell out of step (its ID "
                              "read 3FFF)\n"),
            std::string::npos)
      << check.screen;
}

// A run that never read the calibration alike writes nothing, yet a file
// that asks for protection is still protected: its configuration word then
// keeps the chip's band gap bits, whatever the file's. Each of the four
// reads is put out of step, as in Astray.
TEST(Calibration, AProtectionAfterNoProvedReadLeavesItAsItIs) {
  const std::string file = CalibratedPartFile(0x3001, 0x0064);  // band gap 00, protected
  const ChipContents start = Programmed(0x0000);
  SimSettings settings;
  for (int read = 0; read < 4; ++read) {
    // The reads put out of step never reach OSCCAL: the first that does is the next.
    const TracedRun traced =
        TracedProgramRun(file, start, {"read program data", "at 0x03FF"}, settings);
    ASSERT_FALSE(traced.entries.empty());
    settings.placedFaults.push_back(
        {PlacedFault::Kind::Latch,
         traced.run.eventsAtVppRises[traced.entries.front()].latches + TenthIncrementsBit2});
  }
  MemoryStateFiles state;
  const SimRunOutcome faulty = ProgramRun(file, start, settings, state);
  EXPECT_EQ(faulty.exitCode, 1);
  EXPECT_TRUE(KeepsFactoryCalibration(faulty.chip));
  EXPECT_EQ(faulty.chip.program[0], 0x0000);  // nothing written
}

// The latched bit of every command in the trace whose line holds text, in
// the trace's order, counted as --fault latch@N counts them: six bits a
// command, sixteen more for each data frame, a load's or a read's, whose
// clock edges the chip sees too; bits go low bit first.
std::vector<int64_t> LatchedBits(const std::string& trace, std::string_view text, int bit) {
  std::vector<int64_t> positions;
  int64_t latched = 0;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(" command ") == std::string::npos) continue;
    if (line.find(text) != std::string::npos) positions.push_back(latched + 1 + bit);
    latched += 6;
    if (line.find(" load ") != std::string::npos || line.find(" read ") != std::string::npos) {
      latched += 16;
    }
  }
  return positions;
}

std::string TraceOf(const std::string& file, const ChipContents& chip, SimSettings settings = {}) {
  const ScratchDirectory directory;
  settings.traceFile = directory.File("trace");
  MemoryStateFiles state;
  ProgramRun(file, chip, settings, state);
  return directory.Read("trace");
}

// Sixteen program words, nothing else: on a chip as it leaves the factory
// the run erases nothing.
std::string SixteenWords() {
  const std::vector<uint16_t> words = {0x2805, 0x0000, 0x1683, 0x3001, 0x0085, 0x1283,
                                       0x3FF0, 0x0186, 0x0A86, 0x2813, 0x0008, 0x3400,
                                       0x0063, 0x1234, 0x0100, 0x3002};
  std::string file;
  AppendWords(file, 0x0000, words, 16);
  AppendEndRecord(file);
  return file;
}

// The calibration is on the chip as it started, or in the state file, from
// which the next run puts it back; exit 0 only on a chip that holds the file.
void ExpectKept(const SimRunOutcome& run, const std::string& file, MemoryStateFiles& state,
                const std::string& where) {
  if (run.exitCode == 0) {
    EXPECT_TRUE(ChipHoldsFile(run.chip, file)) << where;
    EXPECT_TRUE(state.files.empty()) << where;
  }
  if (KeepsFactoryCalibration(run.chip)) return;
  ASSERT_FALSE(state.files.empty()) << where << ": lost";
  const SimRunOutcome next = ProgramRun(file, run.chip, {}, state);
  EXPECT_TRUE(KeepsFactoryCalibration(next.chip)) << where << ": not put back";
}

// A run that erases nothing saves before its first write too: a Load Data
// that a fault makes Load Configuration (bit 1 of command 2) sends the
// next words into the configuration space, where a program-only cycle ANDs
// them into the band gap bits. Every bit of every Load Data is flipped.
TEST(Calibration, NoFaultInALoadDataOfARunThatDoesNotEraseLosesIt) {
  const std::string file = SixteenWords();
  const ChipContents start = FactoryChip(Pic12f675);
  const std::string trace = TraceOf(file, start);
  int64_t sessions = 0;
  for (int bit = 0; bit < 6; ++bit) {
    const std::vector<int64_t> loads = LatchedBits(trace, "load program data", bit);
    ASSERT_EQ(loads.size(), 16u);
    for (const int64_t position : loads) {
      ++sessions;
      MemoryStateFiles state;
      SimSettings settings;
      settings.placedFaults = {{PlacedFault::Kind::Latch, position}};
      ExpectKept(ProgramRun(file, start, settings, state), file, state,
                 "latch@" + std::to_string(position));
    }
  }
  EXPECT_EQ(sessions, 96);
}

struct LagCase {
  const char* name;
  const char* increment;  // the increment of each proving read that a fault loses
  int bit;                // 0 or 3: command 6 becomes 7 or 14, which the chip ignores
};

class Lagging : public ::testing::TestWithParam<LagCase> {};

// Both proving reads lag by one, lost an increment each, and read the RETLW
// at 0x3FE, alike, as OSCCAL; their closing read, one on, is then OSCCAL,
// not word 0, and shows it. The next two reads prove the values.
TEST_P(Lagging, ReadsOneShortProveNothing) {
  const LagCase& c = GetParam();
  const std::string file = SixteenWords();
  ChipContents start = FactoryChip(Pic12f675);
  start.program[Osccal - 1] = 0x34AA;
  const std::vector<int64_t> lost = LatchedBits(TraceOf(file, start), c.increment, c.bit);
  ASSERT_GE(lost.size(), 2u);
  SimSettings settings;
  settings.placedFaults = {{PlacedFault::Kind::Latch, lost[0]},
                           {PlacedFault::Kind::Latch, lost[1]}};
  MemoryStateFiles state;
  const SimRunOutcome faulty = ProgramRun(file, start, settings, state);
  EXPECT_EQ(faulty.exitCode, 0);
  EXPECT_TRUE(KeepsFactoryCalibration(faulty.chip)) << HexWordText(faulty.chip.program[Osccal]);
  EXPECT_TRUE(state.files.empty());
}

INSTANTIATE_TEST_SUITE_P(, Lagging,
                         ::testing::Values(LagCase{"First", "increment address -> 0x0001", 0},
                                           LagCase{"Middle", "increment address -> 0x0200", 3},
                                           LagCase{"Late", "increment address -> 0x03F0", 0},
                                           LagCase{"LastBit3", "increment address -> 0x03FF", 3},
                                           LagCase{"LastBit0", "increment address -> 0x03FF", 0}),
                         [](const auto& each) { return std::string(each.param.name); });

// Both proving reads moved into the configuration space read no RETLW, so
// two whole walks decide; both lose their frame at their first command and
// read the pull-up's 3FFF everywhere, the device ID too. They agree, and
// prove nothing: the run writes nothing.
TEST(Calibration, WalksThatReadThePullUpProveNothing) {
  const std::string file = SixteenWords();
  const ChipContents start = FactoryChip(Pic12f675);
  const std::vector<int64_t> osccalReads =
      LatchedBits(TraceOf(file, start), "read program data -> 0x3480 at 0x03FF", 2);
  ASSERT_GE(osccalReads.size(), 2u);
  SimSettings settings;
  settings.placedFaults = {{PlacedFault::Kind::Latch, osccalReads[0]},
                           {PlacedFault::Kind::Latch, osccalReads[1]}};
  // The walks that follow, the entries that read EE data, each found in
  // the run with the faults before it: a walk out of frame is shorter.
  for (std::size_t walk = 0; walk < 2; ++walk) {
    const TracedRun traced = TracedProgramRun(file, start, {"read EE data"}, settings);
    ASSERT_GT(traced.entries.size(), walk);
    settings.placedFaults.push_back(
        {PlacedFault::Kind::ClockMinus,
         traced.run.eventsAtVppRises[traced.entries[walk]].clockEdges + 3});
  }
  MemoryStateFiles state;
  const SimRunOutcome faulty = ProgramRun(file, start, settings, state);
  EXPECT_EQ(faulty.exitCode, 1);
  EXPECT_EQ(faulty.chip, start);
  EXPECT_TRUE(state.files.empty());
}

// The simulated chip is as strict as DS41191D.
TEST(CalibratedChip, EraseTakesTheCalibrationAndProtectionHidesAllButOsccal) {
  // Without the keeper's restore nothing would put them back: --overwrite-calibration
  // with a file that has neither shows what the bulk erase leaves.
  ChipContents empty(Pic12f675);
  empty.program[0] = 0x3001;
  const std::string file = ChipImageText(empty);
  const SessionResult run = RunIsp84({"--overwrite-calibration", "PROG"}, file, Programmed(0x0000));
  EXPECT_EQ(run.chip.program[Osccal], BlankWord) << run.screen;
  EXPECT_EQ(run.chip.config & BandGapBits, BandGapBits);

  MemoryFileWriter files;
  MemoryObjectFile unused("", TestFileDate);
  const SessionResult read =
      RunSession(unused, files, {"--read", "IMAGE"}, Protected(Programmed(0x3001)));
  std::string error;
  const std::optional<ChipContents> image =
      ParseChipImage(Pic12f675, files.files.begin()->second, error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->program[0], 0);
  EXPECT_EQ(image->program[Osccal], FactoryCalibrationWords.osccal);
}

}  // namespace
}  // namespace isp84::testing
