#pragma once

#include <cstdint>

#include "link/link.h"
#include "platform/console.h"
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

// The chip in programming mode, with the programmer's own record of the
// chip's address counter: no command reads the counter back, and it only
// moves forward, so every operation here that moves it keeps AddressCounter
// in step. Bare commands (Link::SendCommand) move the chip alone; they are
// followed by EnterProgramMode before the next AdvanceTo.
class DeviceCommands {
 public:
  DeviceCommands(Link& link, Timing& timing, Console& console)
      : link_(link), timing_(timing), console_(console) {}

  Link& link() { return link_; }
  Timing& timing() { return timing_; }
  int32_t AddressCounter() const { return addressCounter_; }

  void EnterProgramMode();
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

  // The low five bits of the configuration word; leaves the chip running.
  int16_t ReadConfigBits();
  // Erases a code-protected chip, showing five dots, and leaves it in
  // programming mode at address 0.
  void EraseProtectedDevice();

  // Commands that move the chip without AddressCounter.
  void SendBareCommand(int16_t command) { link_.SendCommand(command); }
  void SendBareIncrements(int count);

 private:
  Link& link_;
  Timing& timing_;
  Console& console_;
  // Meaningless until the first EnterProgramMode, which every sequence
  // starts with; negative marks that.
  int32_t addressCounter_ = -1;
};

}  // namespace isp84
