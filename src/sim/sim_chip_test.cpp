#include "sim/sim_chip.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "testing/chip_bench.h"

namespace isp84 {
namespace {

using testing::SerialDriver;

ChipContents Sample() {
  ChipContents contents;
  contents.program[0] = 0x1234;
  contents.program[1] = 0x0ABC;
  contents.program[0x3FF] = 0x2805;
  contents.ids = {0x0001, 0x0002, 0x000A, 0x3FFF};
  contents.config = 0x19;
  contents.eeprom[0] = 0x56;
  contents.eeprom[0x3F] = 0x78;
  return contents;
}

TEST(SimChip, EntersProgrammingModeAtAddressZeroAndIncrements) {
  ChipBench bench(Sample());
  bench.driver.EnterProgramMode();
  EXPECT_EQ(bench.driver.Read(ReadProgramData), 0x1234);
  EXPECT_EQ(bench.driver.Read(ReadEepromData), 0x56);
  bench.driver.Increment(1);
  EXPECT_EQ(bench.driver.Read(ReadProgramData), 0x0ABC);
  EXPECT_EQ(bench.driver.Read(ReadEepromData), 0xFF);
  bench.driver.EnterProgramMode();
  EXPECT_EQ(bench.driver.Read(ReadProgramData), 0x1234);
}

// The chip drives only the 14 data bits: the start and stop bits read the pull-up.
TEST(SimChip, ReadFrameHasPullUpStartAndStopBitsAroundTheWord) {
  ChipBench bench(Sample());
  bench.driver.EnterProgramMode();
  bench.driver.Command(ReadProgramData);
  EXPECT_EQ(bench.driver.ReadFrame(), 0x8001 | 0x1234 << 1);
  bench.driver.Command(ReadEepromData);
  EXPECT_EQ(bench.driver.ReadFrame(), 0x8001 | 0x56 << 1);
}

TEST(SimChip, StaysOutOfProgrammingModeUnlessClockAndDataAreLowAsVppRises) {
  ChipContents zeros;
  std::ranges::fill(zeros.program, 0);
  ChipBench bench(zeros);
  // Reset, then the programming voltage with the data line released (high).
  for (uint8_t value : {SerialDriver::Run, SerialDriver::Reset, SerialDriver::Idle}) {
    bench.driver.Write(value);
    bench.driver.Wait(100);
  }
  EXPECT_EQ(bench.driver.Read(ReadProgramData), 0x3FFF);  // only the pull-up answers
  bench.driver.Load(LoadProgramData, 0x0123);
  bench.driver.Program();
  EXPECT_EQ(bench.contents(), zeros);
}

TEST(SimChip, LeavesProgrammingModeWhenVppFalls) {
  ChipContents zeros;
  std::ranges::fill(zeros.program, 0);
  ChipBench bench(zeros);
  bench.driver.EnterProgramMode();
  bench.driver.Write(SerialDriver::Run);
  EXPECT_EQ(bench.driver.Read(ReadProgramData), 0x3FFF);
}

TEST(SimChip, ConfigurationSpaceReadsIdsAndTheConfigurationWord) {
  ChipBench bench(Sample());
  bench.driver.EnterProgramMode();
  bench.driver.Load(LoadConfiguration, 0);
  const uint16_t expected[] = {0x0001, 0x0002, 0x000A, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FF9};
  for (uint16_t word : expected) {
    EXPECT_EQ(bench.driver.Read(ReadProgramData), word);
    bench.driver.Increment(1);
  }
}

TEST(SimChip, ProgramMemoryRepeatsAbove0x03FF) {
  ChipBench bench(Sample());
  bench.MoveTo(0x0400 + 0x03FF);
  EXPECT_EQ(bench.driver.Read(ReadProgramData), 0x2805);
  bench.driver.Increment(1);
  EXPECT_EQ(bench.driver.Read(ReadProgramData), 0x1234);
}

struct WriteCase {
  const char* name;
  int32_t counter;  // where the address counter stands
  int loadCommand;
  uint16_t data;
  int readCommand;
  uint16_t readsBack;
  std::optional<int32_t> written;  // the cell of the image that takes the data
  friend void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }
};

class SimChipWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(SimChipWrite, ProgrammingCycleWritesTheLoadedLatch) {
  const WriteCase& c = GetParam();
  ChipBench bench;
  bench.MoveTo(c.counter);
  bench.driver.Load(c.loadCommand, c.data);
  bench.driver.Program();
  EXPECT_EQ(bench.driver.Read(c.readCommand), c.readsBack);

  ChipContents expected;
  if (c.written) {
    SetCell(expected, *ChipCellAt(Pic16c84, *c.written), c.data);
  }
  EXPECT_EQ(bench.contents(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, SimChipWrite,
    ::testing::Values(
        WriteCase{"ProgramWord", 0x0005, LoadProgramData, 0x2805, ReadProgramData, 0x2805, 0x0005},
        WriteCase{"ProgramWordOnly14Bits", 0x0005, LoadProgramData, 0xFFFF, ReadProgramData, 0x3FFF,
                  0x0005},
        WriteCase{"Id", 0x2001, LoadProgramData, 0x1234, ReadProgramData, 0x1234, 0x2001},
        WriteCase{"ConfigurationKeepsFiveBits", 0x2007, LoadProgramData, 0x0005, ReadProgramData,
                  0x3FE5, 0x2007},
        WriteCase{"NoCellInConfigurationSpace", 0x2004, LoadProgramData, 0x0000, ReadProgramData,
                  0x3FFF, std::nullopt},
        WriteCase{"ProgramMemoryBeyond0x200F", 0x2010, LoadProgramData, 0x0042, ReadProgramData,
                  0x0042, 0x0010},
        WriteCase{"EeData", 0x0003, LoadEepromData, 0x00AB, ReadEepromData, 0x00AB, 0x2103},
        WriteCase{"EeDataOnly8Bits", 0x003F, LoadEepromData, 0x3F5A, ReadEepromData, 0x005A,
                  0x213F},
        WriteCase{"EeDataByLowCounterBits", 0x2002, LoadEepromData, 0x0042, ReadEepromData, 0x0042,
                  0x2102}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SimChip, LoadConfigurationLatchesItsDataForTheFirstId) {
  ChipBench bench;
  bench.driver.EnterProgramMode();
  bench.driver.Load(LoadConfiguration, 0x0007);
  bench.driver.Program();
  EXPECT_EQ(bench.contents().ids[0], 0x0007);
}

struct CycleCase {
  const char* name;
  uint16_t waitMilliseconds;
  bool leaveProgrammingMode;  // else the next command comes
  bool written;
  friend void PrintTo(const CycleCase& c, std::ostream* out) { *out << c.name; }
};

class SimChipCycle : public ::testing::TestWithParam<CycleCase> {};

TEST_P(SimChipCycle, CycleNeedsTenMillisecondsUndisturbed) {
  const CycleCase& c = GetParam();
  ChipBench bench;
  bench.driver.EnterProgramMode();
  bench.driver.Load(LoadProgramData, 0x0042);
  bench.driver.Command(BeginProgramming);
  bench.driver.Wait(c.waitMilliseconds);
  if (c.leaveProgrammingMode) {
    bench.driver.Write(SerialDriver::Run);
  } else {
    bench.driver.Increment(1);
  }
  bench.driver.Wait(100);
  EXPECT_EQ(bench.contents().program[0], c.written ? 0x0042 : BlankWord);
}

INSTANTIATE_TEST_SUITE_P(Timing, SimChipCycle,
                         ::testing::Values(CycleCase{"CommandTooSoon", 9, false, false},
                                           CycleCase{"CommandAfterTen", 10, false, true},
                                           CycleCase{"LeaveTooSoon", 9, true, false},
                                           CycleCase{"LeaveAfterTen", 10, true, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(SimChip, ProtectedChipReadsZeroForProgramAndEeData) {
  ChipBench bench(ProtectedChip(Sample()));
  bench.driver.EnterProgramMode();
  EXPECT_EQ(bench.driver.Read(ReadProgramData), 0);
  EXPECT_EQ(bench.driver.Read(ReadEepromData), 0);
  bench.driver.Load(LoadConfiguration, 0);
  EXPECT_EQ(bench.driver.Read(ReadProgramData), 0x0001);
  bench.driver.Increment(7);
  EXPECT_EQ(bench.driver.Read(ReadProgramData), 0x3FE9);
}

TEST(SimChip, ProtectedChipTakesIdsAndConfigurationButNotTheProtectionBit) {
  const ChipContents start = ProtectedChip(Sample());
  ChipBench bench(start);
  bench.MoveTo(0x0001);
  bench.driver.Load(LoadProgramData, 0x0000);
  bench.driver.Program();
  bench.driver.Load(LoadEepromData, 0x00);
  bench.driver.Program();
  bench.MoveTo(0x2001);
  bench.driver.Load(LoadProgramData, 0x0005);
  bench.driver.Program();
  bench.driver.Increment(6);
  bench.driver.Load(LoadProgramData, 0x001E);
  bench.driver.Program();

  ChipContents expected = start;
  expected.ids[1] = 0x0005;
  expected.config = 0x0E;
  EXPECT_EQ(bench.contents(), expected);
}

TEST(SimChip, BulkEraseBlanksProgramMemoryOfAnUnprotectedChip) {
  ChipBench bench(Sample());
  bench.driver.EnterProgramMode();
  bench.driver.Load(LoadProgramData, 0x3FFF);
  bench.driver.Command(BulkEraseProgram);
  bench.driver.Program();

  ChipContents expected = Sample();
  std::ranges::fill(expected.program, BlankWord);
  EXPECT_EQ(bench.contents(), expected);
}

TEST(SimChip, BulkEraseDoesNothingToAProtectedChip) {
  ChipBench bench(ProtectedChip(Sample()));
  bench.driver.EnterProgramMode();
  bench.driver.Load(LoadProgramData, 0x3FFF);
  bench.driver.Command(BulkEraseProgram);
  bench.driver.Program();
  EXPECT_EQ(bench.contents(), ProtectedChip(Sample()));
}

// The programmer's erase of a code-protected chip, step by step.
void EraseProtectedDevice(SerialDriver& driver) {
  for (uint8_t value : {SerialDriver::Reset, SerialDriver::ResetLow, SerialDriver::ProgramLow,
                        SerialDriver::Idle}) {
    driver.Write(value);
    driver.Wait(100);
  }
  driver.Command(LoadConfiguration);
  driver.SendData(0x0010);
  driver.Increment(7);
  driver.Command(1);
  driver.Command(7);
  driver.Command(BeginProgramming);
  driver.Wait(30);
  driver.Command(1);
  driver.Command(7);
  driver.Wait(100);
  driver.EnterProgramMode();
  driver.Command(BulkEraseProgram);
  driver.Command(BeginProgramming);
  driver.Wait(30);
  driver.EnterProgramMode();
}

TEST(SimChip, EraseSequenceLeavesABlankUnprotectedChip) {
  ChipBench bench(ProtectedChip(Sample()));
  bench.driver.Write(SerialDriver::Run);
  EraseProtectedDevice(bench.driver);
  EXPECT_EQ(bench.contents(), ChipContents());
  EXPECT_EQ(bench.driver.Read(ReadProgramData), BlankWord);
}

TEST(SimChip, CommandsOneAndSevenEraseOnlyAtTheConfigurationWord) {
  ChipBench bench(ProtectedChip(Sample()));
  bench.MoveTo(0x2006);
  bench.driver.Command(1);
  bench.driver.Command(7);
  bench.driver.Program();
  EXPECT_EQ(bench.contents(), ProtectedChip(Sample()));
}

TEST(SimChip, StuckCellsKeepTheirValueThroughWritesAndErases) {
  const std::map<int32_t, uint16_t> stuck{{0x0010, 0x0000}, {0x2100, 0x01AB}};
  ChipBench bench(ChipContents(), stuck);
  bench.MoveTo(0x0010);
  EXPECT_EQ(bench.driver.Read(ReadProgramData), 0x0000);
  bench.driver.Load(LoadProgramData, 0x1111);
  bench.driver.Program();
  bench.driver.EnterProgramMode();
  EXPECT_EQ(bench.driver.Read(ReadEepromData), 0xAB);
  bench.driver.Load(LoadEepromData, 0x22);
  bench.driver.Program();
  EraseProtectedDevice(bench.driver);

  ChipContents expected;
  expected.program[0x10] = 0x0000;
  expected.eeprom[0] = 0xAB;
  EXPECT_EQ(bench.contents(), expected);
}

TEST(SimChip, ProtectionHidesStuckCellsToo) {
  ChipBench bench(ProtectedChip(ChipContents()), {{0x0000, 0x1234}});
  bench.driver.EnterProgramMode();
  EXPECT_EQ(bench.driver.Read(ReadProgramData), 0);
}

TEST(SimChip, IgnoresUnknownCommands) {
  ChipBench bench(Sample());
  bench.driver.EnterProgramMode();
  bench.driver.Command(10);
  bench.driver.Command(63);
  bench.driver.Wait(30);
  EXPECT_EQ(bench.driver.Read(ReadProgramData), 0x1234);
  EXPECT_EQ(bench.contents(), Sample());
  EXPECT_NE(bench.Trace().find("command 63 (unknown: ignored) at 0x0000"), std::string::npos);
}

}  // namespace
}  // namespace isp84
