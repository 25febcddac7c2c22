#pragma once

#include <cstdint>

#include "device/region_text.h"
#include "link/device_commands.h"
#include "platform/console.h"

namespace isp84 {

// Programs and verifies single words of the object file, wherever they lie
// in the part's memory map, and keeps the file's configuration bits.
class WordProgrammer {
 public:
  WordProgrammer(DeviceCommands& device, Console& console, const Part& part)
      : device_(device), console_(console), part_(part), configFromFile_(part.config.implemented) {}

  // Prints the word's progress line; programs the word only when the chip
  // holds something else. False when it does not read back as wanted.
  bool ProgramWord(int32_t wordAddress, int32_t dataValue);
  // Compares silently with chipWord, what the chip holds at wordAddress as
  // read. False when it is something else.
  bool VerifyWord(int32_t wordAddress, int32_t dataValue, int32_t chipWord);

  // The value to load and compare; protection stays off during the passes.
  int32_t TargetValue(int32_t wordAddress, int32_t dataValue);

  // The implemented bits of the file's configuration word: all set (no code
  // protection asked for) until the word passes through a pass.
  int32_t ConfigFromFile() const { return configFromFile_; }
  // The words ProgramWord found failing whose read-back was 3FFF, as a line
  // that nothing drives reads.
  int32_t BlankFailures() const { return blankFailures_; }

 private:
  void Position(int32_t wordAddress, Region region, int32_t target);
  // The word where the chip stands, as read.
  int32_t Read(Region region);
  const ProgrammingCycle& CycleFor(Region region, int32_t read) const;
  // The cell holds what the file asks of it: the bits a read shows are equal.
  bool Holds(int32_t wordAddress, int32_t read, int32_t target) const;

  DeviceCommands& device_;
  Console& console_;
  const Part& part_;
  int32_t configFromFile_;
  int32_t blankFailures_ = 0;
};

}  // namespace isp84
