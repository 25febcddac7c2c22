#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "device/word_programmer.h"
#include "hexfile/chip_image.h"
#include "link/device_commands.h"
#include "platform/console.h"
#include "run/calibration_keeper.h"
#include "run/file_words.h"
#include "run/run_report.h"

namespace isp84 {

// Erases a chip whose configuration word, as read, shows it code protected,
// keeping its calibration; either way the chip ends in programming mode.
// False when the calibration could not be kept: then nothing was erased, or
// its state file holds it.
bool CheckProtection(DeviceCommands& device, Console& console, const Part& part,
                     const ChipIdentity& chip, CalibrationKeeper& keeper);
// What a programming pass found. The verify pass judges the words it
// wrote, unless the pass itself failed the run.
struct Programmed {
  bool failed = false;      // stopped early, or could not write as the file asks
  std::set<int32_t> named;  // the words it named failing, by address
};
// Programs every word of the file, stopping before the next line once five
// words have failed, which fails the run.
Programmed ProgrammingPass(FileWords& file, WordProgrammer& words, Console& console);
// Protects the chip with the file's configuration word and reads the word
// back twice, each time from its own load of the configuration space. False, with a
// line saying what it reads, when either read differs on the bits it holds.
bool ProtectAsAsked(DeviceCommands& device, Console& console, const Part& part, int32_t configWord);
struct Verified {
  int outcome;                       // Success when the chip holds every word, else Failure
  std::optional<ChipContents> chip;  // as two walks agreed, when they did
  std::vector<Mismatch> mismatches;  // every word found otherwise, in file order

  // What the report shows, when the walks read it.
  std::optional<uint16_t> Osccal() const { return chip ? OsccalIn(*chip) : std::nullopt; }
};
// Why a verify pass failed, for a report.
std::string VerifyFailureText(const Verified& verified);
// Reads the chip until two walks agree, then compares every word of the file
// with it, and after its summary names each word found otherwise that the
// programming pass did not name already.
Verified VerifyPass(FileWords& file, WordProgrammer& words, DeviceCommands& device,
                    const Part& part, Console& console, const std::set<int32_t>& named = {});

}  // namespace isp84
