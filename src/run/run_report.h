#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// A word the verify pass found otherwise than the file asks.
struct Mismatch {
  Region region;
  int32_t address;  // the word address, EE data at 0x2100 on
  int32_t file;     // the value asked for, as the progress line shows it
  int32_t chip;     // what the chip holds, on the bits its cell shows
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
  std::vector<Mismatch> mismatches;      // every word the verify pass found otherwise
  // Why a run that did not succeed failed: a short code a script can test,
  // and the message a person reads. The first failure named stands.
  std::optional<std::string> reason;
  std::optional<std::string> message;
  bool interrupted = false;
  int exitCode = 0;

  void Fail(std::string_view why, std::string_view text) {
    if (reason) return;
    reason = why;
    message = text;
  }
};

}  // namespace isp84
