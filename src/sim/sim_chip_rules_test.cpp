#include <gtest/gtest.h>

#include <string>

#include "sim/sim_chip.h"
#include "testing/chip_bench.h"

namespace isp84 {
namespace {

using testing::SerialDriver;

// Straight to the chip's pins, with no port access between edges: the only
// way to bring a clock edge sooner than a port write can. Bits go least
// significant first, gapNs after the last falling edge, then 500 ns a phase.
void SendDirect(ChipBench& bench, uint32_t bits, int count, int64_t gapNs) {
  constexpr int64_t Phase = 500;
  bench.clock.Advance(gapNs - Phase);
  for (int i = 0; i < count; ++i) {
    bench.clock.Advance(Phase);
    bench.chip.ClockRose(bench.clock.nanoseconds());
    bench.clock.Advance(Phase);
    bench.chip.ClockFell(bench.clock.nanoseconds(), (bits >> i & 1) != 0);
  }
}

constexpr int64_t Tdly = 1'000;  // DS30262E Table 5-1: the shortest gap
constexpr int64_t TooSoon = 999;

void SendCommandDirect(ChipBench& bench, int command, int64_t gapNs = Tdly) {
  SendDirect(bench, static_cast<uint32_t>(command), 6, gapNs);
}

void SendDataDirect(ChipBench& bench, uint16_t data, int64_t gapNs = Tdly) {
  SendDirect(bench, uint32_t{data} << 1, 16, gapNs);
}

// Each script programs its part's target cell, and with broken set breaks
// one rule on the way.
struct RuleCase {
  const char* name;
  const Part* part;
  bool startProtected;
  void (*script)(ChipBench& bench, bool broken);
  int32_t target;         // the word address of the cell the script changes
  const char* traceLine;  // what the trace says of the broken rule
  friend void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }
};

void EnterThenProgramWordZero(ChipBench& bench, uint8_t vppRisesWith, bool fromReset) {
  for (const uint8_t value : {SerialDriver::Run, SerialDriver::Reset, SerialDriver::ResetLow,
                              vppRisesWith, SerialDriver::Idle}) {
    const bool resetStep = value == SerialDriver::Reset || value == SerialDriver::ResetLow;
    if (!resetStep || fromReset) bench.driver.Write(value);
    bench.driver.Wait(100);
  }
  bench.driver.Load(LoadProgramData, 0x0000);
  bench.driver.Program();
}

const RuleCase RuleCases[] = {
    {"EntryNotFromReset", &Pic16c84, false,
     [](ChipBench& bench, bool broken) {
       EnterThenProgramWordZero(bench, SerialDriver::ProgramLow, !broken);
     },
     0x0000, "programming voltage not from reset (MCLR low): not entering programming mode"},
    {"EntryWithClockHigh", &Pic16f84a, false,
     [](ChipBench& bench, bool broken) {
       EnterThenProgramWordZero(bench, SerialDriver::ProgramLow | (broken ? 0x02 : 0), true);
     },
     0x0000, "programming voltage with clock or data high: not entering programming mode"},
    {"EntryWithDataHigh", &Pic16f84, false,
     [](ChipBench& bench, bool broken) {
       EnterThenProgramWordZero(bench, SerialDriver::ProgramLow | (broken ? 0x01 : 0), true);
     },
     0x0000, "programming voltage with clock or data high: not entering programming mode"},
    // The load before the first begin programming does not serve the second.
    {"BeginProgrammingWithoutALoad", &Pic16f83, false,
     [](ChipBench& bench, bool broken) {
       bench.driver.EnterProgramMode();
       bench.driver.Load(LoadProgramData, 0x0000);
       bench.driver.Program();
       bench.driver.Increment(1);
       if (!broken) bench.driver.Load(LoadProgramData, 0x0000);
       bench.driver.Program();
     },
     0x0001, "begin programming refused: no load since the last begin programming"},
    // The PIC16F84A's bulk erase needs its load (DS30262E 2.3.1.9, p.8); the
    // PIC16C84's, 9 then 8, does not.
    {"BulkEraseWithoutALoad", &Pic16f84a, false,
     [](ChipBench& bench, bool broken) {
       bench.driver.EnterProgramMode();
       if (!broken) bench.driver.Load(LoadProgramData, 0x3FFF);
       bench.driver.Command(BulkEraseProgram);
       bench.driver.Program();
     },
     0x0005, "begin programming refused: no load since the last begin programming"},
    // The data frame is lost with its command, so the begin programming has no load.
    {"DataTooSoonAfterItsCommand", &Pic16c84, false,
     [](ChipBench& bench, bool broken) {
       bench.driver.EnterProgramMode();
       SendCommandDirect(bench, LoadProgramData);
       SendDataDirect(bench, 0x0000, broken ? TooSoon : Tdly);
       SendCommandDirect(bench, BeginProgramming);
       bench.driver.Wait(30);
     },
     0x0000, "command 2 lost: the clock rose 999 ns after it, before its 1 us decode"},
    // The increment is lost: the word goes to address 0, not 1.
    {"CommandTooSoonAfterACommand", &Pic16f84a, false,
     [](ChipBench& bench, bool broken) {
       bench.driver.EnterProgramMode();
       SendCommandDirect(bench, LoadProgramData);
       SendDataDirect(bench, 0x0000);
       SendCommandDirect(bench, IncrementAddress);
       SendCommandDirect(bench, BeginProgramming, broken ? TooSoon : Tdly);
       bench.driver.Wait(30);
     },
     0x0001, "command 6 lost: the clock rose 999 ns after it, before its 1 us decode"},
    {"Pic16f84aBulkEraseWithoutAllOnesLoaded", &Pic16f84a, false,
     [](ChipBench& bench, bool broken) {
       bench.driver.EnterProgramMode();
       bench.driver.Load(LoadProgramData, broken ? 0x3FFE : 0x3FFF);
       bench.driver.Command(BulkEraseProgram);
       bench.driver.Program();
     },
     0x0005, "bulk erase refused: the load before it was 0x3FFE, not 0x3FFF"},
    {"Pic16f84BulkEraseWithoutAllOnesLoaded", &Pic16f84, false,
     [](ChipBench& bench, bool broken) {
       bench.driver.EnterProgramMode();
       bench.driver.Load(LoadProgramData, broken ? 0x0000 : 0x3FFF);
       bench.driver.Command(EraseStepOne);
       bench.driver.Command(EraseStepTwo);
       bench.driver.Program();
     },
     0x0005, "bulk erase refused: the load before it was 0x0000, not 0x3FFF"},
    // The 16C84's load of 0x0010 leaves bits 13:5 of a flash part's protection at 0.
    {"DisableProtectionWithoutOnesInEveryProtectionBit", &Pic16f84a, true,
     [](ChipBench& bench, bool broken) {
       bench.driver.EnterProgramMode();
       bench.driver.Load(LoadConfiguration, broken ? 0x0010 : 0x3FFF);
       bench.driver.Increment(7);
       bench.driver.Command(EraseStepOne);
       bench.driver.Command(EraseStepTwo);
       bench.driver.Program();
     },
     0x2007, "chip erase refused: the load before it was 0x0010, not 1s in bits 0x3FF0"},
};

class SimChipRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SimChipRule, BrokenLeavesTheCellAndSaysWhichRule) {
  const RuleCase& c = GetParam();
  const ChipContents start = c.startProtected ? ProtectedChip(Filled(*c.part)) : Filled(*c.part);
  const ChipCell cell = *ChipCellAt(*c.part, c.target);
  for (const bool broken : {false, true}) {
    ChipBench bench(start);
    c.script(bench, broken);
    const ChipContents after = bench.contents();
    const bool traced = bench.Trace().find(c.traceLine) != std::string::npos;
    EXPECT_EQ(CellValue(after, cell) == CellValue(start, cell), broken)
        << (broken ? "broken" : "kept");
    EXPECT_EQ(traced, broken) << (broken ? "broken" : "kept");
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, SimChipRule, ::testing::ValuesIn(RuleCases),
                         [](const auto& each) { return std::string(each.param.name); });

class SimChipOfPart : public ::testing::TestWithParam<const Part*> {};

// DS30262E 2.3.1.4: the chip drives from the 2nd rising clock edge and lets
// go after the 16th, so a zero word reads between the pull-up's start and
// stop bits.
TEST_P(SimChipOfPart, ReadDrivesOnlyTheFourteenDataBits) {
  ChipContents start = Filled(*GetParam());
  start.program[0] = 0x0000;
  start.eeprom[0] = 0x00;
  ChipBench bench(start);
  bench.driver.EnterProgramMode();
  for (const int read : {ReadProgramData, ReadEepromData}) {
    bench.driver.Command(read);
    EXPECT_EQ(bench.driver.ReadFrame(), 0x8001) << read;
  }
}

// DS30262E 2.1, 2.3.1.3: where the address counter runs and what it reaches.
TEST_P(SimChipOfPart, CounterWrapsInItsSpaceAndReachesTheDocumentedCells) {
  const Part& part = *GetParam();
  const int32_t words = part.Memory(Region::ProgramMemory).cells;
  const auto programWord = [&](int32_t address) {
    return static_cast<uint16_t>(0x1000 + address % words);
  };
  // EE data decodes the counter's low bits: 6 of them on the 84 family
  // (DS30262E 2.3.1.3, p.7), 7 or 8 on the PIC16F62xA (DS41196G Table 2-1,
  // p.3), so EE byte N is N increments from entry.
  const auto eepromByte = [&](int32_t counter) {
    return Filled(part).eeprom[static_cast<std::size_t>(counter) % Filled(part).eeprom.size()];
  };
  struct Case {
    const char* name;
    int32_t moveTo;
    int increments;  // after moveTo
    int read;
    uint16_t expected;
  };
  const Case cases[] = {
      {"program space wraps to 0x0000", 0x1FFF, 1, ReadProgramData, programWord(0)},
      {"configuration space wraps to 0x2000", 0x3FFF, 1, ReadProgramData, 0x0001},
      {"0x200F is reserved", 0x200F, 0, ReadProgramData, 0x3FFF},
      {"0x2004 is reserved", 0x2004, 0, ReadProgramData, 0x3FFF},
      {"EE data by the counter's low bits", 0x0041, 0, ReadEepromData, eepromByte(0x41)},
      {"EE data at 0x217F", 0x217F, 0, ReadEepromData, eepromByte(0x217F)},
  };
  // Above the implemented rows, the 84 family reads program memory; the
  // PIC12F629 family's configuration memory is 0x2000-0x3FFF, of which
  // 0x2000-0x201F are implemented (DS41191D 2.1, p.4).
  const Case programAliases[] = {
      {"0x3FFF is program memory", 0x3FFF, 0, ReadProgramData, programWord(0x3FFF)},
      {"0x2010 is program memory", 0x2010, 0, ReadProgramData, programWord(0x0010)},
      {"0x2205 is program memory", 0x2205, 0, ReadProgramData, programWord(0x0205)},
  };
  const Case configurationAliases[] = {
      {"0x3FE0 is the ID at 0x2000", 0x3FE0, 0, ReadProgramData, 0x0001},
      {"0x2010 is reserved", 0x2010, 0, ReadProgramData, 0x3FFF},
      {"0x2227 is the configuration word", 0x2227, 0, ReadProgramData,
       static_cast<uint16_t>(Filled(part).config & part.config.implemented)},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  if (part.silicon.family == SiliconFamily::Pic12f6xx) {
    all.insert(all.end(), std::begin(configurationAliases), std::end(configurationAliases));
  } else {
    all.insert(all.end(), std::begin(programAliases), std::end(programAliases));
  }
  for (const Case& c : all) {
    ChipBench bench(Filled(part));
    bench.MoveTo(c.moveTo);
    bench.driver.Increment(c.increments);
    EXPECT_EQ(bench.driver.Read(c.read), c.expected) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Parts, SimChipOfPart, ::testing::ValuesIn(Parts),
                         [](const auto& each) { return std::string(each.param->name); });

// Command 24 programs without an erase, so it can only clear bits; only the
// 16F84A knows it, and it ignores the top two bits of every other command
// (DS30262E 2.3.1.8, Table 2-2). Word and EE byte 0x17 start as 0x1017 and 0x57.
struct CommandCase {
  const char* name;
  const Part* part;
  int load;
  uint16_t data;
  int begin;
  uint16_t expected;
  friend void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }
};

const CommandCase CommandCases[] = {
    {"Pic16f84aEraseProgram", &Pic16f84a, LoadProgramData, 0x0F0F, BeginProgramming, 0x0F0F},
    {"Pic16f84aProgramOnlyClearsBits", &Pic16f84a, LoadProgramData, 0x0F0F, BeginProgrammingOnly,
     0x0007},
    {"Pic16f84aProgramOnlyEeData", &Pic16f84a, LoadEepromData, 0x000F, BeginProgrammingOnly,
     0x0007},
    {"Pic16f84aLoadWithTopBits", &Pic16f84a, 0x20 | LoadProgramData, 0x0F0F, BeginProgramming,
     0x0F0F},
    {"Pic16f84aTopBitsOn8", &Pic16f84a, LoadProgramData, 0x0F0F, 0x20 | BeginProgramming, 0x1017},
    {"Pic16f84aTopBitsOn24", &Pic16f84a, LoadProgramData, 0x0F0F, 0x20 | BeginProgrammingOnly,
     0x1017},
    {"Pic16c84Knows24Not", &Pic16c84, LoadProgramData, 0x0F0F, BeginProgrammingOnly, 0x1017},
    {"Pic16c84LoadWithTopBits", &Pic16c84, 0x20 | LoadProgramData, 0x0F0F, BeginProgramming,
     0x1017},
    {"Pic16f84Knows24Not", &Pic16f84, LoadProgramData, 0x0F0F, BeginProgrammingOnly, 0x1017},
    {"Pic16f83Knows24Not", &Pic16f83, LoadProgramData, 0x0F0F, BeginProgrammingOnly, 0x1017},
};

class SimChipCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(SimChipCommand, ProgramsAsThePartDecodesIt) {
  const CommandCase& c = GetParam();
  ChipBench bench(Filled(*c.part));
  bench.MoveTo(0x17);
  bench.driver.Load(c.load, c.data);
  bench.driver.Command(c.begin);
  bench.driver.Wait(30);
  const bool eeprom = c.load == LoadEepromData;
  EXPECT_EQ(eeprom ? bench.contents().eeprom[0x17] : bench.contents().program[0x17], c.expected);
}

INSTANTIATE_TEST_SUITE_P(Commands, SimChipCommand, ::testing::ValuesIn(CommandCases),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace isp84
