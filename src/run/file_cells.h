#pragma once

#include <array>
#include <optional>
#include <vector>

#include "device/word_programmer.h"
#include "hexfile/chip_image.h"
#include "run/file_words.h"

namespace isp84 {

// The file's words as the cells of the part: what each cell the file names
// should hold, and which cells it names.
class FileCells {
 public:
  // Reads the whole file, with the words the run adds; each word as the
  // programmer targets it (the configuration word, a calibration kept).
  FileCells(FileWords& file, WordProgrammer& words, const Part& part);

  bool Names(ChipCell cell) const { return named_[Index(cell.region)][cell.index]; }
  bool NamesEvery(Region region) const;
  // The chip with every cell the file names as the file asks, and a
  // factory calibration kept whatever the file holds.
  ChipContents LaidOver(ChipContents chip) const;

 private:
  static std::size_t Index(Region region) { return static_cast<std::size_t>(region); }

  ChipContents values_;
  std::optional<CalibrationWords> kept_;
  // By Region, Illegal left out.
  std::array<std::vector<bool>, 4> named_;
};

}  // namespace isp84
