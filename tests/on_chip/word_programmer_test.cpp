#include <gtest/gtest.h>

#include "on_chip/programmer_on_chip.h"

namespace isp84::testing {
namespace {

const std::string Restart = "\r\x1b[K";

// What the verify pass decides for a word, given the chip as it now holds it.
bool VerifyAgainstChip(ProgrammerOnChip& bench, int32_t address, int32_t data) {
  const ChipContents chip = bench.contents();
  const std::optional<ChipCell> cell = ChipCellAt(*chip.part, address);
  return bench.words.VerifyWord(address, data, cell ? CellValue(chip, *cell) : 0);
}

TEST(ProgramWord, WordAlreadyHeldIsReadTwiceAndNotProgrammed) {
  ChipContents start;
  start.program[5] = 0x2805;
  ProgrammerOnChip bench(start);
  bench.device.EnterProgramMode();
  bench.device.AdvanceTo(4);
  bench.StartCounting();
  EXPECT_TRUE(bench.words.ProgramWord(0x0005, 0x2805));
  EXPECT_EQ(bench.console.raw(), Restart + "Program memory Addr: 0005 := 2805");
  EXPECT_EQ(bench.Received(IncrementAddressCommand), 1);
  EXPECT_EQ(bench.Received(ReadProgramDataCommand), 2);
  EXPECT_EQ(bench.CommandsReceived(), 3);
}

TEST(ProgramWord, DifferentWordIsLoadedAndProgrammed) {
  ProgrammerOnChip bench;
  bench.device.EnterProgramMode();
  bench.device.AdvanceTo(4);
  bench.StartCounting();
  EXPECT_TRUE(bench.words.ProgramWord(0x0005, 0x2805));
  EXPECT_EQ(bench.console.raw(), Restart + "Program memory Addr: 0005 := 2805*");
  EXPECT_EQ(bench.Received(LoadProgramDataCommand), 1);
  EXPECT_EQ(bench.Received(BeginProgrammingCommand), 1);
  EXPECT_EQ(bench.Received(ReadProgramDataCommand), 2);
  EXPECT_EQ(bench.contents().program[5], 0x2805);
}

TEST(ProgramWord, FailedReadBackEndsTheLineWithTheBell) {
  ProgrammerOnChip bench(ChipContents{}, {{0x0010, 0x3FFF}, {0x0011, 0x2805}});
  bench.device.EnterProgramMode();
  EXPECT_FALSE(bench.words.ProgramWord(0x0010, 0x2805));
  EXPECT_EQ(bench.console.raw(),
            Restart + "Program memory Addr: 0010 := 2805*\a ! NOT VERIFIED, Device = 3FFF\r\n");

  // A stuck cell that reads another value is programmed and still fails.
  ProgrammerOnChip stuck(ChipContents{}, {{0x0011, 0x2805}});
  stuck.device.EnterProgramMode();
  EXPECT_FALSE(stuck.words.ProgramWord(0x0011, 0x2806));
  EXPECT_EQ(stuck.console.raw(),
            Restart + "Program memory Addr: 0011 := 2806*\a ! NOT VERIFIED, Device = 2805\r\n");
}

TEST(ProgramWord, EepromIsReachedThroughTheConfigurationSpace) {
  struct Case {
    const char* after;
    int32_t previous;  // the word programmed before
    int configurationLoads;
    int increments;
  };
  // After program memory: load configuration, then 0x2000 to 0x2100. After
  // the configuration word: straight on from 0x2007.
  for (const Case& c : {Case{"program memory", 0x03FF, 1, 256}, Case{"config", 0x2007, 0, 249}}) {
    ProgrammerOnChip bench;
    bench.device.EnterProgramMode();
    bench.words.ProgramWord(c.previous, 0x3FFF);
    bench.StartCounting();
    EXPECT_TRUE(bench.words.ProgramWord(0x2100, 0x00AB)) << c.after;
    EXPECT_EQ(bench.console.raw(), Restart + "EE Data memory Addr: 2100 := 00AB*");
    EXPECT_EQ(bench.Received(LoadConfigurationCommand), c.configurationLoads) << c.after;
    EXPECT_EQ(bench.Received(IncrementAddressCommand), c.increments) << c.after;
    EXPECT_EQ(bench.Received(ReadEepromDataCommand), 2);
    EXPECT_EQ(bench.Received(LoadEepromDataCommand), 1);
    EXPECT_EQ(bench.contents().eeprom[0], 0xAB);
  }
}

TEST(ProgramWord, ConfigurationWordIsProgrammedWithProtectionOff) {
  ProgrammerOnChip bench;
  bench.device.EnterProgramMode();
  EXPECT_TRUE(bench.words.ProgramWord(0x2007, 0x0001));
  EXPECT_EQ(bench.words.ConfigFromFile(), 0x01);
  EXPECT_EQ(bench.console.raw(), Restart + "Config Word Addr: 2007 := 0011*");
  // Positioned, then positioned again to latch the word that is programmed.
  EXPECT_EQ(bench.Received(LoadConfigurationCommand), 2);
  EXPECT_EQ(bench.Received(IncrementAddressCommand), 14);
  EXPECT_EQ(bench.contents().config, 0x11);
}

TEST(ProgramWord, ConfigurationWordIsComparedOnItsFiveBits) {
  // As assemblers write it: the unimplemented bits set.
  ProgrammerOnChip bench;
  bench.device.EnterProgramMode();
  EXPECT_TRUE(bench.words.ProgramWord(0x2007, 0x3FF1));
  EXPECT_EQ(bench.console.raw(), Restart + "Config Word Addr: 2007 := 3FF1*");
  EXPECT_EQ(bench.words.ConfigFromFile(), 0x11);
  EXPECT_EQ(bench.contents().config, 0x11);
  EXPECT_TRUE(VerifyAgainstChip(bench, 0x2007, 0x3FF1));
  bench.StartCounting();
  EXPECT_TRUE(bench.words.ProgramWord(0x2007, 0x3FF1));
  EXPECT_EQ(bench.Received(BeginProgrammingCommand), 0);
}

TEST(ProgramWord, AWordWiderThanItsCellComparesOnTheBitsTheCellShows) {
  struct Case {
    int32_t address;
    int32_t data;
    bool programmed;
  };
  // The first ID location shows eight bits, the others four; program memory
  // fourteen, EE data eight. A blank chip already holds every all-ones word.
  for (const Case& c :
       {Case{0x0000, 0xFFFF, false}, Case{0x0000, 0x4001, true}, Case{0x2000, 0x3FFF, false},
        Case{0x2000, 0x0012, true}, Case{0x2001, 0x3FFF, false}, Case{0x2001, 0x0012, true},
        Case{0x2100, 0xFFFF, false}, Case{0x2100, 0x1234, true}}) {
    ProgrammerOnChip bench;
    bench.device.EnterProgramMode();
    EXPECT_TRUE(bench.words.ProgramWord(c.address, c.data)) << std::hex << c.address;
    EXPECT_EQ(bench.Received(BeginProgrammingCommand), c.programmed ? 1 : 0)
        << std::hex << c.address;
    EXPECT_TRUE(VerifyAgainstChip(bench, c.address, c.data)) << std::hex << c.address;
  }
  // A held bit that differs still fails.
  ProgrammerOnChip bench(ChipContents{}, {{0x2001, 0x0003}});
  bench.device.EnterProgramMode();
  EXPECT_FALSE(bench.words.ProgramWord(0x2001, 0x3FF2));
  EXPECT_NE(bench.console.raw().find("Device = 0003"), std::string::npos);
  EXPECT_FALSE(bench.words.VerifyWord(0x2001, 0x3FF2, 0x0003));
}

TEST(ProgramWord, IllegalAddressIsSkippedWithoutTouchingTheChip) {
  ProgrammerOnChip bench;
  bench.device.EnterProgramMode();
  bench.StartCounting();
  EXPECT_TRUE(bench.words.ProgramWord(0x0400, 0x3FFF));
  EXPECT_EQ(bench.console.raw(), Restart + "Illegal Addr: 0400 := 3FFF ! skipped\r\n");
  EXPECT_TRUE(bench.words.VerifyWord(0x2140, 0x3FFF, 0));
  EXPECT_EQ(bench.CommandsReceived(), 0);
  EXPECT_EQ(bench.Entries(), 0);
}

TEST(ProgramWord, AddressBelowTheCounterReentersProgrammingMode) {
  ProgrammerOnChip bench;
  bench.device.EnterProgramMode();
  bench.words.ProgramWord(0x0010, 0x0010);
  bench.StartCounting();
  bench.words.ProgramWord(0x0008, 0x0008);
  EXPECT_EQ(bench.Entries(), 1);
  EXPECT_EQ(bench.Received(IncrementAddressCommand), 8);

  // Consecutive ID locations: no entry, a load and two increments.
  bench.words.ProgramWord(0x2001, 0x0001);
  bench.StartCounting();
  bench.words.ProgramWord(0x2002, 0x0002);
  EXPECT_EQ(bench.Entries(), 0);
  EXPECT_EQ(bench.Received(IncrementAddressCommand), 2 + 2);  // positioned twice: programmed
  EXPECT_EQ(bench.Received(LoadConfigurationCommand), 2);
  EXPECT_EQ(bench.contents().ids[2], 0x0002);
}

TEST(VerifyWord, ComparesSilentlyWithoutTouchingTheChip) {
  ProgrammerOnChip bench;
  bench.StartCounting();
  EXPECT_TRUE(bench.words.VerifyWord(0x0003, 0x1111, 0x1111));
  EXPECT_FALSE(bench.words.VerifyWord(0x0004, 0x1111, 0x3FFF));
  EXPECT_EQ(bench.console.raw(), "");
  EXPECT_EQ(bench.CommandsReceived(), 0);
}

}  // namespace
}  // namespace isp84::testing
