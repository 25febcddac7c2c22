#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "hexfile/chip_image.h"

namespace isp84::testing {

struct FileWord {
  int64_t wordAddress;  // wide: a record can run past the 32-bit range
  int32_t value;
};

// The data words of an object file with LF or CR LF line ends.
std::vector<FileWord> FileWords(std::string_view file);

// Whether the chip holds every word as a whole programming run leaves it:
// each cell on the bits a read of it shows (all it holds, but for the ID
// locations, whose nibble (the first one's byte) is their value); the
// configuration word on its implemented bits, its protection bits all clear
// when the word asks for protection, else all set. A factory calibration
// (OSCCAL, the band gap bits) is the chip's, whatever the file says. Words the part has no
// cell for are left out, as the passes skip them.
bool ChipHoldsWords(const ChipContents& chip, std::span<const FileWord> words);
bool ChipHoldsFile(const ChipContents& chip, std::string_view file);

// The chip with every word of the file written as a programming run leaves it.
ChipContents ChipWithFile(ChipContents chip, std::string_view file);

}  // namespace isp84::testing
