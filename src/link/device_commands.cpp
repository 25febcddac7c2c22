#include "link/device_commands.h"

#include "target/circuit_lines.h"

namespace isp84 {
namespace {

constexpr int IncrementsToConfigWord = ConfigWordAddress - ConfigurationSpace;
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

void DeviceCommands::SendBareIncrements(int count) {
  for (int i = 0; i < count; ++i) SendBareCommand(IncrementAddressCommand);
}

int16_t DeviceCommands::ReadConfigBits() {
  EnterProgramMode();
  LoadConfiguration(0);
  SendBareIncrements(IncrementsToConfigWord);
  const int32_t bits = ReadProgramData() & part_.config.implemented;
  LeaveRunning();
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
  link_.SendDataWord(part_.config.protection);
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

void DeviceCommands::ProtectDevice(int32_t configWord) {
  EnterProgramMode();
  LoadConfiguration(configWord);
  SendBareIncrements(IncrementsToConfigWord);
  SendBareCommand(BeginProgrammingCommand);
  timing_.TimedWait(100);
}

}  // namespace isp84
