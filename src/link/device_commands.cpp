#include "link/device_commands.h"

#include "target/circuit_lines.h"

namespace isp84 {
namespace {

constexpr int IncrementsToConfigWord = ConfigWordAddress - ConfigurationSpace;
// Commands 1 and 7 around a programming cycle erase instead of writing.
constexpr int16_t RowSelectFirst = 1;
constexpr int16_t RowSelectSecond = 7;

}  // namespace

void DeviceCommands::EnterProgramMode() {
  for (uint8_t value : {RunValue, ResetValue, ResetLowValue, ProgramLowValue, IdleValue}) {
    link_.WriteData(value);
    timing_.TimedWait(100);
  }
  addressCounter_ = 0;
}

void DeviceCommands::LeaveRunning() {
  link_.WriteData(RunValue);
}

void DeviceCommands::LoadConfiguration(int32_t data) {
  link_.SendCommand(LoadConfigurationCommand);
  link_.SendDataWord(data);
  addressCounter_ = ConfigurationSpace;
}

void DeviceCommands::LoadProgramData(int32_t data) {
  link_.SendCommand(LoadProgramDataCommand);
  link_.SendDataWord(data);
}

void DeviceCommands::LoadEepromData(int32_t data) {
  link_.SendCommand(LoadEepromDataCommand);
  link_.SendDataWord(data);
}

void DeviceCommands::BeginProgramming(const ProgrammingCycle& cycle) {
  link_.SendCommand(cycle.command);
  try {
    timing_.TimedWait(cycle.waitMilliseconds);
  } catch (const StopRequested&) {
    // The cycle ran its whole time: the word is written, and shows so.
    console_.WriteChar('*');
    throw;
  }
  console_.WriteChar('*');
}

int32_t DeviceCommands::ReadProgramData() {
  link_.SendCommand(ReadProgramDataCommand);
  return link_.ReadDataFrame();
}

int32_t DeviceCommands::ReadEepromData() {
  link_.SendCommand(ReadEepromDataCommand);
  return link_.ReadDataFrame();
}

void DeviceCommands::AdvanceTo(int32_t target) {
  if (!AddressCounterKnown()) EnterProgramMode();
  while (addressCounter_ < target) {
    link_.SendCommand(IncrementAddressCommand);
    ++addressCounter_;
  }
}

void DeviceCommands::SendBareCommand(int16_t command) {
  link_.SendCommand(command);
  addressCounter_ = UnknownAddress;
}

void DeviceCommands::SendRowSelects() {
  SendBareCommand(RowSelectFirst);
  SendBareCommand(RowSelectSecond);
}

void DeviceCommands::SendBareIncrements(int count) {
  for (int i = 0; i < count; ++i) SendBareCommand(IncrementAddressCommand);
}

ChipIdentity DeviceCommands::ReadConfigBits() {
  const ChipIdentity chip = ReadIdentity();
  timing_.TimedWait(100);
  return chip;
}

ChipIdentity DeviceCommands::ReadIdentity() {
  EnterProgramMode();
  LoadConfiguration(0);
  SendBareIncrements(DeviceIdAddress - ConfigurationSpace);
  const auto deviceId = static_cast<uint16_t>(ReadProgramData());
  SendBareIncrements(ConfigWordAddress - DeviceIdAddress);
  const auto configWord = static_cast<uint16_t>(ReadProgramData());
  LeaveRunning();
  return {deviceId, configWord};
}

void DeviceCommands::EraseProtectedDevice(const Part& part) {
  // Programming-mode entry from the running chip, a dot per step.
  for (uint8_t value : {ResetValue, ResetLowValue, ProgramLowValue, IdleValue}) {
    link_.WriteData(value);
    timing_.TimedWait(100);
    console_.WriteChar('.');
  }
  const uint16_t wait = part.eraseProgram.waitMilliseconds;
  // Bare: the chip moves to 0x2000 without AddressCounter. The load's set
  // protection bits are what lets the sequence lift the protection.
  SendBareCommand(LoadConfigurationCommand);
  link_.SendDataWord(part.config.protectionLoad);
  SendBareIncrements(IncrementsToConfigWord);
  SendRowSelects();
  SendBareCommand(BeginProgrammingCommand);
  timing_.TimedWait(wait);
  SendRowSelects();
  timing_.TimedWait(100);
  console_.WriteChar('.');
  EnterProgramMode();
  BulkEraseProgramMemory(part);
  EnterProgramMode();
}

void DeviceCommands::BulkEraseProgramMemory(const Part& part) {
  if (part.bulkErase != BulkErase::Command9) LoadProgramData(BlankWord);
  EraseWith(part, BulkEraseProgramCommand);
}

void DeviceCommands::BulkEraseEepromData(const Part& part) {
  LoadEepromData(BlankWord);
  EraseWith(part, BulkEraseEepromCommand);
}

void DeviceCommands::EraseWith(const Part& part, int16_t command) {
  const bool rowSelects = part.bulkErase == BulkErase::LoadedCommands1And7;
  if (rowSelects) {
    SendRowSelects();
  } else {
    SendBareCommand(command);
  }
  SendBareCommand(BeginProgrammingCommand);
  timing_.TimedWait(part.eraseProgram.waitMilliseconds);
  if (rowSelects) SendRowSelects();
}

int32_t DeviceCommands::ReadConfigWord() {
  LoadConfiguration(0);
  AdvanceTo(ConfigWordAddress);
  return ReadProgramData();
}

void DeviceCommands::ProtectDevice(const Part& part, int32_t configWord) {
  EnterProgramMode();
  LoadConfiguration(configWord & ~part.config.protectionLoad);
  SendBareIncrements(IncrementsToConfigWord);
  SendBareCommand(BeginProgrammingCommand);
  timing_.TimedWait(100);
}

}  // namespace isp84
