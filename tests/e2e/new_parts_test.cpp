#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "e2e/session.h"
#include "hexfile/chip_image.h"
#include "hexfile/hex_writer.h"
#include "testing/scratch_directory.h"

namespace isp84::testing {
namespace {

// Program words, an ID, the configuration word and EE bytes at both ends of
// the part's memories, as an object file.
std::string PartFile(const Part& part, uint16_t config) {
  ChipContents chip(part);
  chip.program = std::vector<uint16_t>(chip.program.size(), BlankWord);
  chip.program[0] = 0x1683;
  chip.program[9] = 0x0186;
  chip.program.back() = 0x2800;
  chip.ids[0] = 0x0001;
  chip.config = config;
  chip.eeprom[0] = 0x05;
  chip.eeprom.back() = 0x07;
  return ChipImageText(chip);
}

class EachPartWithAnId : public ::testing::TestWithParam<const Part*> {};

// Recognised by its ID; a blank chip programmed and verified; the same file
// again writes nothing; a changed word (a bit only an erase sets on the
// PIC16F62xA) is written and verified: the file names every word the
// erase of program memory takes, so the chip is erased first.
TEST_P(EachPartWithAnId, ProgramsVerifiesAndProgramsAgain) {
  const Part& part = *GetParam();
  const uint16_t config = static_cast<uint16_t>(part.config.implemented & ~0x000E);
  const std::string file = PartFile(part, config);
  const SessionResult first = RunIsp84({"PROG"}, file, ChipContents(part));
  EXPECT_EQ(first.exitCode, 0) << first.screen;
  EXPECT_NE(first.screen.find("Device type:        " + std::string(part.name)), std::string::npos);
  EXPECT_NE(first.screen.find("Verify done:        No errors"), std::string::npos) << first.screen;
  EXPECT_EQ(first.chip.program[9], 0x0186);
  EXPECT_EQ(first.chip.eeprom.back(), 0x07);

  const SessionResult again = RunIsp84({"PROG"}, file, first.chip);
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(again.raw.find('*'), std::string::npos) << again.screen;

  ChipContents changed = first.chip;
  changed.program[9] = 0x0000;  // every bit cleared: only an erase brings them back
  const SessionResult rewrite = RunIsp84({"PROG"}, file, changed);
  EXPECT_EQ(rewrite.exitCode, 0) << rewrite.screen;
  EXPECT_EQ(rewrite.chip.program[9], 0x0186);
  EXPECT_NE(rewrite.screen.find("Erasing first"), std::string::npos) << rewrite.screen;
}

TEST_P(EachPartWithAnId, ProtectedChipIsErasedThenProgrammed) {
  const Part& part = *GetParam();
  ChipContents start(part);
  start.config &= static_cast<uint16_t>(~part.config.protection);
  const SessionResult run = RunIsp84({"PROG"}, PartFile(part, part.config.implemented), start);
  EXPECT_EQ(run.exitCode, 0) << run.screen;
  EXPECT_NE(run.screen.find("Code protected part, bulk erasing"), std::string::npos);
}

std::vector<const Part*> PartsWithAnId() {
  std::vector<const Part*> parts;
  for (const Part* part : Parts) {
    if (part->deviceId && part->writeScheme != WriteScheme::EraseAndProgramWord) {
      parts.push_back(part);
    }
  }
  return parts;
}

INSTANTIATE_TEST_SUITE_P(, EachPartWithAnId, ::testing::ValuesIn(PartsWithAnId()),
                         [](const auto& each) { return std::string(each.param->name); });

TEST(LockOut, InternalOscillatorWithMclrOffIsRefusedBeforeAnyWrite) {
  const SessionResult run =
      RunIsp84({"PROG"}, PartFile(Pic16f628a, 0x3F18), ChipContents(Pic16f628a));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.screen.find("(--vdd-switch), or --accept-lockout to take the risk"),
            std::string::npos)
      << run.screen;
  EXPECT_EQ(run.chip, ChipContents(Pic16f628a));
}

struct TracedRun {
  SessionResult session;
  std::string trace;
  std::vector<std::string> events;  // the chip's, in order, without their times

  // How many events before the first that holds until hold text.
  std::ptrdiff_t CountBefore(const std::string& until, const std::string& text) const {
    const auto end = std::ranges::find_if(
        events, [&](const std::string& event) { return event.find(until) != std::string::npos; });
    return std::count_if(events.begin(), end, [&](const std::string& event) {
      return event.find(text) != std::string::npos;
    });
  }
  bool Shows(const std::string& text) const {
    return std::ranges::any_of(
        events, [&](const std::string& event) { return event.find(text) != std::string::npos; });
  }
};

TracedRun RunTraced(const std::string& file, const ChipContents& chip, SimSettings settings = {}) {
  const ScratchDirectory directory;
  settings.traceFile = directory.File("chip.trace");
  TracedRun run{RunIsp84({"PROG"}, file, chip, settings), {}, {}};
  run.trace = directory.Read("chip.trace");
  run.events = ChipEvents(run.trace);
  return run;
}

// Program words 0 to count-1 as 0x0100 + address.
std::string ProgramWords(int count) {
  std::vector<uint16_t> words;
  for (int i = 0; i < count; ++i) words.push_back(static_cast<uint16_t>(0x0100 + i));
  std::string file;
  AppendWords(file, 0x0000, words, 16);
  AppendEndRecord(file);
  return file;
}

// DS39589B Figure 2-3 (p.10): a PIC16F87xA row that reads erased takes
// command 24 and, after tprog1, End Programming; a row that holds a word
// takes command 8, which erases it first.
TEST(Rows, AnErasedRowIsProgrammedOnlyAndEndedByEndProgramming) {
  ChipContents chip(Pic16f877a);
  chip.program[9] = 0x1234;
  const TracedRun run = RunTraced(ProgramWords(16), chip);
  EXPECT_EQ(run.session.exitCode, 0) << run.session.screen;
  EXPECT_EQ(run.session.chip.program[0], 0x0100);
  EXPECT_EQ(run.session.chip.program[9], 0x0109);
  EXPECT_TRUE(run.Shows("programming cycle begins at 0x0007: a row of 8, program only"));
  EXPECT_EQ(run.CountBefore("programming cycle begins at 0x000F", "command 23 end programming"), 1);
  EXPECT_TRUE(run.Shows("programming cycle begins at 0x000F: a row of 8, erase and program"));
}

// A stop asked for during a program-only cycle lets it run its time and
// ends it with End Programming before the run stops: the row shows its "*"
// and holds its words.
TEST(Rows, AStopDuringAProgramOnlyCycleEndsItFirst) {
  const std::string file = ProgramWords(8);
  const TracedRun clean = RunTraced(file, ChipContents(Pic16f877a));
  const std::string begins = "ms  programming cycle begins at 0x0007: a row of 8, program only";
  const std::size_t at = clean.trace.find(begins);
  ASSERT_NE(at, std::string::npos);
  const double began = std::stod(clean.trace.substr(clean.trace.rfind('\n', at) + 1));
  SimSettings settings;
  settings.signal = {SIGINT, static_cast<int64_t>(began) + 1};
  const TracedRun stopped = RunTraced(file, ChipContents(Pic16f877a), settings);
  EXPECT_EQ(stopped.session.exitCode, 128 + SIGINT) << stopped.session.screen;
  EXPECT_NE(stopped.session.raw.find("0000 := 0100*"), std::string::npos);
  EXPECT_EQ(stopped.session.chip.program[7], 0x0107);
  EXPECT_TRUE(stopped.Shows("command 23 end programming"));
}

// One walk decides which rows to write where the file names every word of
// each; a row it names in part is rewritten with the words the chip holds,
// so a second walk must read them alike first.
TEST(Rows, ARowNamedInPartIsWrittenOnlyAfterTwoWalksAgree) {
  ChipContents chip(Pic16f877a);
  chip.program[15] = 0x2222;
  const TracedRun whole = RunTraced(ProgramWords(16), chip);
  const TracedRun part = RunTraced(ProgramWords(15), chip);
  EXPECT_EQ(whole.session.exitCode, 0) << whole.session.screen;
  EXPECT_EQ(part.session.exitCode, 0) << part.session.screen;
  EXPECT_EQ(part.session.chip.program[15], 0x2222);
  const std::string firstCycle = "programming cycle begins";
  EXPECT_EQ(part.CountBefore(firstCycle, "enter programming mode"),
            whole.CountBefore(firstCycle, "enter programming mode") + 1);
}

// A PIC16F62xA's erase from the configuration space takes program memory,
// the ID locations and the configuration word (DS41196G 3.1 and Table 3-1,
// p.11): a file that names them all is written from the erase without a
// walk, as soon as one word reads other than the file; a chip that holds
// the file already takes no write.
TEST(ProgramOnly, AFileNamingAllTheEraseTakesIsWrittenFromTheEraseWithoutAWalk) {
  ChipContents wanted(Pic16f628a);
  for (std::size_t i = 0; i < wanted.program.size(); ++i) {
    wanted.program[i] = static_cast<uint16_t>(i);
  }
  wanted.eeprom[3] = 0x33;
  const std::string file = ChipImageText(wanted);
  ChipContents chip = wanted;
  chip.program[0] = 0x3FFE;
  const TracedRun run = RunTraced(file, chip);
  EXPECT_EQ(run.session.exitCode, 0) << run.session.screen;
  EXPECT_EQ(run.session.chip, wanted);
  EXPECT_NE(run.session.screen.find("Erasing first: the file names every word the erase takes"),
            std::string::npos);
  // The identity's two reads, then the word that differs.
  EXPECT_EQ(run.CountBefore("bulk erase", "read program data"), 3);

  const TracedRun again = RunTraced(file, wanted);
  EXPECT_EQ(again.session.exitCode, 0);
  EXPECT_EQ(again.session.raw.find('*'), std::string::npos) << again.session.screen;
}

}  // namespace
}  // namespace isp84::testing
