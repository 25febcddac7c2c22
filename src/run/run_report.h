#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/word_programmer.h"
#include "hexfile/chip_image.h"
#include "link/device_commands.h"

namespace isp84 {

// A cell that does not read as a blank chip's.
struct CellNotBlank {
  Region region;
  int32_t address;  // the word address, EE data at 0x2100 on
  uint16_t value;
};

// What one run saw and did, filled in as it goes, for what a script reads
// (--json, --log). The console says the same to a person.
struct RunReport {
  const Part* part = nullptr;        // the part the run took the chip for
  std::optional<ChipIdentity> chip;  // the device ID and configuration word as first read
  std::optional<std::string> file;   // the object file as named, or the chip image written
  std::optional<int32_t> checksum;   // the file's code checksum
  RegionTallies regions{};
  std::optional<int32_t> cellsNotBlank;  // an erase's read back, or a blank check
  std::vector<CellNotBlank> notBlank;    // a blank check: every cell it found set
  std::optional<std::string> serial;     // the serial number the chip was given
  bool interrupted = false;
  int exitCode = 0;
};

}  // namespace isp84
