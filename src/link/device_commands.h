#pragma once

#include <cstdint>
#include <span>

#include "chip/part.h"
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
  BulkEraseEepromCommand = 11,
};

// What the chip shows of itself in its configuration space, as read.
struct ChipIdentity {
  uint16_t deviceId;  // the word at 0x2006
  uint16_t configWord;
};

// The chip in programming mode, with the programmer's own
// record of the chip's address counter: no command reads the counter back,
// and it only moves forward, so every operation here that moves it keeps
// AddressCounter in step. A bare command (SendBareCommand) moves the chip
// alone and leaves AddressCounter unknown; AdvanceTo then starts afresh
// from a new programming-mode entry.
class DeviceCommands {
 public:
  static constexpr int32_t UnknownAddress = -1;

  DeviceCommands(Link& link, Timing& timing, Console& console)
      : link_(link), timing_(timing), console_(console) {}

  int32_t AddressCounter() const { return addressCounter_; }
  bool AddressCounterKnown() const { return addressCounter_ != UnknownAddress; }

  // The entry and waits of the part from now on: Vpp first where the part
  // asks for it and vddSwitch says the circuit can switch the chip's VDD.
  // Until then, the PIC16C84's, VDD first.
  void UseWaitsOf(const Part& part, bool vddSwitch);

  void EnterProgramMode();
  // Leaves programming mode: the chip runs.
  void LeaveRunning();
  // Moves the chip to the configuration space, 0x2000, with data latched.
  void LoadConfiguration(int32_t data);
  void LoadProgramData(int32_t data);
  void LoadEepromData(int32_t data);
  // Programs the loaded word with the cycle, waits for it and shows "*".
  void BeginProgramming(const ProgrammingCycle& cycle);
  int32_t ReadProgramData();
  int32_t ReadEepromData();
  // Steps the chip forward to target; nothing when it stands there or beyond.
  void AdvanceTo(int32_t target);
  // A new programming-mode entry where the counter is unknown or past
  // target, as it only moves forward.
  void ReenterIfPast(int32_t target);

  // The device ID word and the configuration word; leaves the chip running,
  // with time to start before the next programming-mode entry.
  ChipIdentity ReadConfigBits();
  // The same without that time: nothing follows it.
  ChipIdentity ReadIdentity();
  // Erases a code-protected chip by the part's own sequence, showing five
  // dots, and leaves it in programming mode at address 0.
  void EraseProtectedDevice(const Part& part);
  // Erase program memory, or EE data, by the part's own sequence, where the
  // chip stands.
  void BulkEraseProgramMemory(const Part& part);
  void BulkEraseEepromData(const Part& part);
  // Programs the configuration word with word, after the passes: the
  // protection, or a word that locks a VDD-first entry out, come last.
  void WriteConfigWordLast(const Part& part, int32_t word);
  // The configuration word, reached from a load of the configuration space,
  // which puts the counter there whatever it was.
  int32_t ReadConfigWord();

  // A command that moves the chip without AddressCounter.
  void SendBareCommand(int16_t command);
  void SendBareIncrements(int count);

 private:
  // One of the part's erase sequences, step by step.
  void RunErase(const Part& part, std::span<const EraseStep> steps);
  // The entry from the chip in reset on, with afterStep after each of its
  // four steps (VDD off and Vpp before it are one).
  template <typename AfterStep>
  void EnterFromReset(const AfterStep& afterStep);

  Link& link_;
  Timing& timing_;
  Console& console_;
  ProgrammerWaits waits_ = Pic16c84.waits;
  bool vppFirst_ = false;
  // Unknown until the first EnterProgramMode, which every sequence starts with.
  int32_t addressCounter_ = UnknownAddress;
};

}  // namespace isp84
