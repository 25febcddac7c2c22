#include "link/device_commands.h"

#include "link/port_values.h"

namespace isp84 {
namespace {

constexpr int32_t ConfigurationSpace = 0x2000;
// From 0x2000 to the configuration word at 0x2007.
constexpr int IncrementsToConfigWord = 7;
// The one bit a chip without code protection reads set.
constexpr int32_t UnprotectedBit = 0x10;
constexpr int16_t DisableProtectionFirst = 1;
constexpr int16_t DisableProtectionSecond = 7;

}  // namespace

void DeviceCommands::EnterProgramMode() {
  for (uint8_t value : {RunValue, ResetValue, ResetLowValue, ProgramLowValue, IdleValue}) {
    link_.WriteData(value);
    timing_.TimedWait(100);
  }
  addressCounter_ = 0;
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

void DeviceCommands::BeginProgramming() {
  link_.SendCommand(BeginProgrammingCommand);
  timing_.TimedWait(30);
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
  while (addressCounter_ < target) {
    link_.SendCommand(IncrementAddressCommand);
    ++addressCounter_;
  }
}

void DeviceCommands::SendBareIncrements(int count) {
  for (int i = 0; i < count; ++i) SendBareCommand(IncrementAddressCommand);
}

int16_t DeviceCommands::ReadConfigBits() {
  EnterProgramMode();
  LoadConfiguration(0);
  SendBareIncrements(IncrementsToConfigWord);
  const int32_t bits = ReadProgramData() & 0x1F;
  link_.WriteData(RunValue);
  timing_.TimedWait(100);
  return static_cast<int16_t>(bits);
}

void DeviceCommands::EraseProtectedDevice() {
  // Programming-mode entry from the running chip, a dot per step.
  for (uint8_t value : {ResetValue, ResetLowValue, ProgramLowValue, IdleValue}) {
    link_.WriteData(value);
    timing_.TimedWait(100);
    console_.WriteChar('.');
  }
  // Bare: the chip moves to 0x2000 without AddressCounter.
  SendBareCommand(LoadConfigurationCommand);
  link_.SendDataWord(UnprotectedBit);
  SendBareIncrements(IncrementsToConfigWord);
  SendBareCommand(DisableProtectionFirst);
  SendBareCommand(DisableProtectionSecond);
  SendBareCommand(BeginProgrammingCommand);
  timing_.TimedWait(30);
  SendBareCommand(DisableProtectionFirst);
  SendBareCommand(DisableProtectionSecond);
  timing_.TimedWait(100);
  console_.WriteChar('.');
  EnterProgramMode();
  SendBareCommand(BulkEraseProgramCommand);
  SendBareCommand(BeginProgrammingCommand);
  timing_.TimedWait(30);
  EnterProgramMode();
}

}  // namespace isp84
