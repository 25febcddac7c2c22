#pragma once

#include <cstdint>

#include "link/link.h"
#include "platform/console.h"
#include "target/part.h"
#include "timing/timing.h"

namespace isp84 {

// The chip's serial programming commands.
enum DeviceCommand : int16_t {
  LoadConfigurationCommand = 0,
  LoadProgramDataCommand = 2,
  LoadEepromDataCommand = 3,
  ReadProgramDataCommand = 4,
  ReadEepromDataCommand = 5,
  IncrementAddressCommand = 6,
  BeginProgrammingCommand = 8,
  BulkEraseProgramCommand = 9,
};

// The part in the socket in programming mode, with the programmer's own
// record of the chip's address counter: no command reads the counter back,
// and it only moves forward, so every operation here that moves it keeps
// AddressCounter in step. A bare command (SendBareCommand) moves the chip
// alone and leaves AddressCounter unknown; AdvanceTo then starts afresh
// from a new programming-mode entry.
class DeviceCommands {
 public:
  static constexpr int32_t UnknownAddress = -1;

  DeviceCommands(Link& link, Timing& timing, Console& console, const Part& part)
      : link_(link), timing_(timing), console_(console), part_(part) {}

  const Part& part() const { return part_; }
  int32_t AddressCounter() const { return addressCounter_; }
  bool AddressCounterKnown() const { return addressCounter_ != UnknownAddress; }

  void EnterProgramMode();
  // Leaves programming mode: the chip runs.
  void LeaveRunning();
  // Moves the chip to the configuration space, 0x2000, with data latched.
  void LoadConfiguration(int32_t data);
  void LoadProgramData(int32_t data);
  void LoadEepromData(int32_t data);
  // Programs the loaded word, waits for the cycle and shows "*".
  void BeginProgramming();
  int32_t ReadProgramData();
  int32_t ReadEepromData();
  // Steps the chip forward to target; nothing when it stands there or beyond.
  void AdvanceTo(int32_t target);

  // The configuration word's implemented bits; leaves the chip running.
  int16_t ReadConfigBits();
  // Erases a code-protected chip, showing five dots, and leaves it in
  // programming mode at address 0.
  void EraseProtectedDevice();
  // Programs the configuration word with configWord, protection bits
  // included; not read back.
  void ProtectDevice(int32_t configWord);

  // A command that moves the chip without AddressCounter.
  void SendBareCommand(int16_t command);
  void SendBareIncrements(int count);

 private:
  Link& link_;
  Timing& timing_;
  Console& console_;
  const Part& part_;
  // Unknown until the first EnterProgramMode, which every sequence starts with.
  int32_t addressCounter_ = UnknownAddress;
};

}  // namespace isp84
