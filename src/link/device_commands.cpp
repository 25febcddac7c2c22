#include "link/device_commands.h"

#include "chip/circuit_lines.h"

namespace isp84 {
void DeviceCommands::UseWaitsOf(const Part& part, bool vddSwitch) {
  waits_ = part.waits;
  vppFirst_ = vddSwitch && part.entry == Entry::VppFirst;
}

template <typename AfterStep>
void DeviceCommands::EnterFromReset(const AfterStep& afterStep) {
  const auto write = [this](uint8_t value, uint16_t wait) {
    link_.WriteData(value);
    timing_.TimedWait(wait);
  };
  write(ResetValue, waits_.reset);
  afterStep();
  if (vppFirst_) {
    // MCLR at Vpp before VDD rises (DS41196G Figure 2-2, p.6): a chip that
    // runs its own program with MCLR off is caught before it starts.
    write(PowerOffValue, waits_.vddOff);
    write(VppPowerOffValue, waits_.vppBeforeVdd);
  } else {
    write(ResetLowValue, waits_.linesLow);
  }
  afterStep();
  write(ProgramLowValue, waits_.vppRise);
  afterStep();
  write(IdleValue, waits_.released);
  afterStep();
  addressCounter_ = 0;
}

void DeviceCommands::EnterProgramMode() {
  link_.WriteData(RunValue);
  timing_.TimedWait(waits_.running);
  EnterFromReset([] {});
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
  // The word is written once a cycle that needs its end command has it.
  const auto finish = [&] {
    if (cycle.endCommand >= 0) link_.SendEndingCommand(cycle.endCommand);
    console_.WriteChar('*');
  };
  try {
    timing_.TimedWait(cycle.wait);
  } catch (const StopRequested&) {
    // The cycle ran its whole time, and shows so.
    finish();
    throw;
  }
  finish();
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

void DeviceCommands::ReenterIfPast(int32_t target) {
  if (!AddressCounterKnown() || addressCounter_ > target) EnterProgramMode();
}

void DeviceCommands::SendBareCommand(int16_t command) {
  link_.SendCommand(command);
  addressCounter_ = UnknownAddress;
}

void DeviceCommands::SendBareIncrements(int count) {
  for (int i = 0; i < count; ++i) SendBareCommand(IncrementAddressCommand);
}

ChipIdentity DeviceCommands::ReadConfigBits() {
  const ChipIdentity chip = ReadIdentity();
  timing_.TimedWait(waits_.identityRun);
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
  EnterFromReset([this] { console_.WriteChar('.'); });
  RunErase(part, part.erase.protectedChip);
  timing_.TimedWait(waits_.protectedErase);
  console_.WriteChar('.');
  EnterProgramMode();
  BulkEraseProgramMemory(part);
  EnterProgramMode();
}

void DeviceCommands::BulkEraseProgramMemory(const Part& part) {
  RunErase(part, part.erase.programMemory);
}

void DeviceCommands::BulkEraseEepromData(const Part& part) {
  RunErase(part, part.erase.eepromData);
}

void DeviceCommands::RunErase(const Part& part, std::span<const EraseStep> steps) {
  for (const EraseStep& step : steps) {
    switch (step.kind) {
      case EraseStep::Kind::Command:
        // An erase command moves the chip in ways AddressCounter does not follow.
        SendBareCommand(static_cast<int16_t>(step.value));
        break;
      case EraseStep::Kind::LoadProgramData:
        LoadProgramData(step.value);
        break;
      case EraseStep::Kind::LoadEepromData:
        LoadEepromData(step.value);
        break;
      case EraseStep::Kind::LoadConfiguration:
        LoadConfiguration(step.value);
        break;
      case EraseStep::Kind::LoadProtectionOff:
        // Its set protection bits are what lets the sequence lift the protection.
        LoadConfiguration(part.config.protectionLoad);
        break;
      case EraseStep::Kind::Increments:
        SendBareIncrements(step.value);
        break;
      case EraseStep::Kind::Wait:
        timing_.TimedWait(static_cast<uint16_t>(step.value));
        break;
    }
  }
}

int32_t DeviceCommands::ReadConfigWord() {
  LoadConfiguration(0);
  AdvanceTo(ConfigWordAddress);
  return ReadProgramData();
}

void DeviceCommands::WriteConfigWordLast(const Part& part, int32_t word) {
  EnterProgramMode();
  LoadConfiguration(word);
  AdvanceTo(ConfigWordAddress);
  if (part.configWordLoad == ConfigWordLoad::LoadData) LoadProgramData(word);
  SendBareCommand(BeginProgrammingCommand);
  timing_.TimedWait(waits_.protectionCycle);
}

}  // namespace isp84
