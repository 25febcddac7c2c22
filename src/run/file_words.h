#pragma once

#include <array>
#include <vector>

#include "device/word_programmer.h"
#include "hexfile/chip_image.h"
#include "hexfile/object_file_reader.h"

namespace isp84 {

// The file's words as the cells of the part: what each cell the file names
// should hold, and which cells it names.
class FileWords {
 public:
  // Reads the whole file; its configuration word passes through words.
  FileWords(ObjectFileReader& reader, WordProgrammer& words, const Part& part);

  bool Names(ChipCell cell) const { return named_[Index(cell.region)][cell.index]; }
  bool NamesEvery(Region region) const;
  // The chip with every cell the file names as the file asks.
  ChipContents LaidOver(ChipContents chip) const;

 private:
  static std::size_t Index(Region region) { return static_cast<std::size_t>(region); }

  ChipContents values_;
  // By Region, Illegal left out.
  std::array<std::vector<bool>, 4> named_;
};

}  // namespace isp84
