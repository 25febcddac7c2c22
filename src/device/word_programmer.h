#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "device/region_text.h"
#include "link/device_commands.h"
#include "platform/console.h"

namespace isp84 {

// What the passes did in one region, for a report a script reads.
struct RegionTally {
  int32_t fileWords = 0;      // the words of the file compared in the verify pass
  int32_t written = 0;        // words, or rows, a programming cycle was begun for
  int32_t programErrors = 0;  // words that did not read back as wanted
  int32_t verifyErrors = 0;   // words the verify pass found otherwise
};
// Indexed by Region; Illegal counts the words outside the part's map.
using RegionTallies = std::array<RegionTally, 5>;

inline RegionTally& TallyOf(RegionTallies& tallies, Region region) {
  return tallies[static_cast<std::size_t>(region)];
}

// Programs and verifies single words of the object file, wherever they lie
// in the part's memory map, and keeps the file's configuration bits.
class WordProgrammer {
 public:
  WordProgrammer(DeviceCommands& device, Console& console, const Part& part, RegionTallies& tallies)
      : device_(device),
        console_(console),
        part_(part),
        tallies_(tallies),
        configFromFile_(part.config.implemented) {}

  // Prints the word's progress line; programs the word only when the chip
  // holds something else. False when it does not read back as wanted.
  bool ProgramWord(int32_t wordAddress, int32_t dataValue);
  // Compares silently with chipWord, what the chip holds at wordAddress as
  // read. False when it is something else.
  bool VerifyWord(int32_t wordAddress, int32_t dataValue, int32_t chipWord);

  // A cycle begun for the region outside ProgramWord: a row, or a word of one.
  void CountWritten(Region region) { ++TallyOf(tallies_, region).written; }

  // The value to load and compare; protection stays off during the passes.
  int32_t TargetValue(int32_t wordAddress, int32_t dataValue);

  // From now on OSCCAL and the configuration word's calibration bits are
  // programmed and compared as these, whatever the file says.
  void KeepCalibration(const CalibrationWords& values) { kept_ = values; }
  const std::optional<CalibrationWords>& KeptCalibration() const { return kept_; }
  // From now on a configuration word that would keep a VDD-first entry out
  // is programmed and compared with MCLR on: the run writes the word itself
  // last, when nothing needs to enter again.
  void HoldOffLockOut() { holdOffLockOut_ = true; }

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
  RegionTallies& tallies_;
  int32_t configFromFile_;
  int32_t blankFailures_ = 0;
  std::optional<CalibrationWords> kept_;
  bool holdOffLockOut_ = false;
};

}  // namespace isp84
