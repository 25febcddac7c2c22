#pragma once

#include <cstdint>

#include "chip/part.h"
#include "sim/chip_commands.h"

namespace isp84 {

// What a begin programming erases, by the commands just before it.
enum class EraseKind : uint8_t { None, ProgramMemory, EepromData, Chip };

// Follows the commands that arm an erase: 9 or 11 (DS30262E 2.3.1.9,
// 2.3.1.10), and 1 then 7, which at the configuration word disable code
// protection (DS30262E 4.1) and at a program memory address bulk erase a part
// whose bulk erase is made that way. Any other command disarms.
class EraseSequence {
 public:
  explicit EraseSequence(const Part& part) : part_(part) {}

  // Every decoded command other than a begin programming.
  void Saw(ChipOperation operation);
  // At a begin programming, which uses it up: what it erases, with the
  // counter where it stands and whether the last load was EE data.
  EraseKind Take(uint16_t counter, bool eepromLoadedLast);
  void Reset() { step_ = Step::Nothing; }

 private:
  enum class Step : uint8_t { Nothing, Nine, Eleven, One, OneSeven };

  const Part& part_;
  Step step_ = Step::Nothing;
};

}  // namespace isp84
