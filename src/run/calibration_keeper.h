#pragma once

#include <optional>
#include <string>

#include "device/calibration_read.h"
#include "device/word_programmer.h"
#include "hexfile/chip_image.h"
#include "run/programmer.h"
#include "run/request.h"

namespace isp84 {

// Keeps a chip's factory calibration (OSCCAL and the band gap bits) across
// the bulk erases that take it: read and proved before, written to a state
// file before the erase, restored and read back after, the file removed
// only then. On a part without one, every step does nothing.
class CalibrationKeeper {
 public:
  CalibrationKeeper(Programmer& programmer, const Part& part, const ChipIdentity& chip,
                    const Request& request, WordProgrammer& words);

  // The values as two reads of the chip agree: the passes keep them from
  // now on, unless the user asked for the file's; says so on one line.
  // False when no two agree.
  bool TakeFromChip();
  // Before the run's first write, an erase or not: a fault can send any
  // write into the configuration space, where a program-only cycle clears
  // band gap bits. Proves the values by reading them alike twice and saves
  // them, saying where; once a run. False, with a line, when they cannot
  // be proved or saved: nothing may then be written.
  bool Save();
  // After the erase: writes the values back and reads them alike twice.
  // False, with a line, when they do not read back. The state file stays
  // until Settle: a later write of the configuration word can still fail.
  bool Restore();
  // The configuration word for the protection, with the calibration bits
  // kept: the file's were never laid into a word the run took before it
  // proved them.
  int32_t ProtectionWord(int32_t configWord) const;
  // The chip as known after a restore: it holds the values saved.
  void ShowRestored(ChipContents& chip) const;
  // At the end of a run that saved them: the chip reads them alike twice,
  // and only then is the state file removed. False, with a line, when not.
  // verified: the whole chip as two walks agreed after the last write, which
  // proves them; without it they are read now.
  bool Settle(const std::optional<ChipContents>& verified);

  // A run cut between the save and the end left its state file: the values
  // go back onto a chip that lost them, or are kept for the erase a chip
  // needs whose cells hold them with bits cleared, or that is protected.
  // False when they do not read back.
  bool Resume();

 private:
  // Two reads of the calibration alike, each in step and where it counted.
  std::optional<CalibrationReading> ReadAlike();
  // Those, unless they cannot show OSCCAL in its place: then two whole
  // walks alike, their device ID the chip's.
  std::optional<CalibrationWords> ReadProved();
  bool WriteAndReadBack(const CalibrationWords& values);
  void Keep(const CalibrationWords& values);
  std::string FileName() const;

  Programmer& programmer_;
  const Part& part_;
  ChipIdentity chip_;
  const Request& request_;
  WordProgrammer& words_;
  bool saved_ = false;
  bool overwriting_ = false;                // the user asked for the file's values
  std::optional<CalibrationWords> proved_;  // by TakeFromChip, before any write
};

}  // namespace isp84
