#include <gtest/gtest.h>

#include "on_chip/programmer_on_chip.h"

namespace isp84::testing {
namespace {

TEST(DeviceCommands, EnterProgramModeSendsNoCommand) {
  ProgrammerOnChip bench;
  bench.device.EnterProgramMode();
  EXPECT_EQ(bench.Entries(), 1);
  EXPECT_EQ(bench.CommandsReceived(), 0);
  EXPECT_EQ(bench.device.AddressCounter(), 0);
}

TEST(DeviceCommands, AdvanceToSendsOnlyTheIncrementsNeeded) {
  ProgrammerOnChip bench;
  bench.device.EnterProgramMode();
  struct Step {
    int32_t target;
    int increments;
    int32_t counter;
  };
  // Forward, to the same place, then back: the counter never moves back.
  for (const Step& step : {Step{5, 5, 5}, Step{5, 0, 5}, Step{3, 0, 5}}) {
    bench.StartCounting();
    bench.device.AdvanceTo(step.target);
    EXPECT_EQ(bench.Received(IncrementAddressCommand), step.increments) << step.target;
    EXPECT_EQ(bench.device.AddressCounter(), step.counter);
  }

  bench.StartCounting();
  bench.device.LoadConfiguration(0x3FFF);
  bench.device.AdvanceTo(0x2007);
  EXPECT_EQ(bench.Received(LoadConfigurationCommand), 1);
  EXPECT_EQ(bench.Received(IncrementAddressCommand), 7);
  EXPECT_EQ(bench.device.AddressCounter(), 0x2007);
}

TEST(DeviceCommands, AdvanceToAfterABareCommandStartsAfresh) {
  ChipContents start;
  start.program[3] = 0x1234;
  ProgrammerOnChip bench(start);
  bench.device.EnterProgramMode();
  bench.device.SendBareIncrements(2);
  EXPECT_FALSE(bench.device.AddressCounterKnown());
  bench.StartCounting();
  bench.device.AdvanceTo(3);
  EXPECT_EQ(bench.Entries(), 1);
  EXPECT_EQ(bench.Received(IncrementAddressCommand), 3);
  EXPECT_EQ(bench.device.ReadProgramData(), 0x1234);
}

TEST(DeviceCommands, ReadConfigBitsLeavesTheChipRunning) {
  struct Case {
    uint8_t config;
    uint16_t read;  // a PIC16C84 reads its missing bits as 1s
  };
  for (const Case& c : {Case{0x1F, 0x3FFF}, Case{0x0B, 0x3FEB}, Case{0x19, 0x3FF9}}) {
    ChipContents start;
    start.config = c.config;
    ProgrammerOnChip bench(start);
    const ChipIdentity chip = bench.device.ReadConfigBits();
    EXPECT_EQ(chip.configWord, c.read);
    EXPECT_EQ(chip.deviceId, 0x3FFF);
    // The bare increments moved the chip to 0x2007 without AddressCounter.
    EXPECT_FALSE(bench.device.AddressCounterKnown());
    EXPECT_EQ(bench.Received(IncrementAddressCommand), 7);
    // Running again: the next entry starts at address 0 (read as 0 when protected).
    bench.device.EnterProgramMode();
    bench.device.AdvanceTo(0);
    EXPECT_EQ(bench.device.ReadProgramData(), (c.config & 0x10) != 0 ? 0x3FFF : 0);
    EXPECT_EQ(bench.Entries(), 2);
  }
}

TEST(DeviceCommands, EraseProtectedDeviceLeavesABlankUnprotectedChipAtZero) {
  ChipContents start;
  std::ranges::fill(start.program, 0x0123);
  start.ids = {1, 2, 3, 4};
  std::ranges::fill(start.eeprom, 0x42);
  start.config = 0x0B;
  ProgrammerOnChip bench(start);
  bench.device.ReadConfigBits();
  bench.StartCounting();
  bench.device.EraseProtectedDevice(bench.part);
  EXPECT_EQ(bench.console.raw(), ".....");
  EXPECT_EQ(bench.contents(), ChipContents{});
  EXPECT_EQ(bench.device.AddressCounter(), 0);
  // In programming mode at 0: a read gives the first program word.
  EXPECT_EQ(bench.device.ReadProgramData(), 0x3FFF);
  EXPECT_EQ(bench.Received(LoadConfigurationCommand), 1);
  EXPECT_EQ(bench.Received(BulkEraseProgramCommand), 1);
  EXPECT_EQ(bench.Received(BeginProgrammingCommand), 2);
}

}  // namespace
}  // namespace isp84::testing
