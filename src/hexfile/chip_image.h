#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chip/part.h"
#include "chip/region_choice.h"

namespace isp84 {

// Every cell of a chip, as the chip holds it: each keeps only the bits its
// region holds.
struct ChipContents {
  // A blank chip of the part.
  explicit ChipContents(const Part& chipPart);
  ChipContents() : ChipContents(Pic16c84) {}

  const Part* part;
  std::vector<uint16_t> program;
  std::vector<uint16_t> ids;
  uint16_t config;
  std::vector<uint16_t> eeprom;

  // The cells of a region other than Illegal.
  std::span<uint16_t> Cells(Region region);
  std::span<const uint16_t> Cells(Region region) const;
  bool operator==(const ChipContents&) const = default;
};

// One cell of the chip, named in the image by its word address.
struct ChipCell {
  Region region;
  std::size_t index;  // within its region
};

// Empty where the part has no cell.
std::optional<ChipCell> ChipCellAt(const Part& part, int32_t wordAddress);
int32_t WordAddressOf(const Part& part, ChipCell cell);
// As the chip reads it: the configuration word with its unimplemented bits set.
uint16_t CellValue(const ChipContents& chip, ChipCell cell);
// Keeps only the bits the cell implements.
void SetCell(ChipContents& chip, ChipCell cell, uint16_t value);
// A factory calibration as the chip holds it, and put in its place; only
// for a part that has one.
CalibrationWords CalibrationIn(const ChipContents& chip);
void SetCalibration(ChipContents& chip, const CalibrationWords& values);
// The OSCCAL the chip holds; none on a part without a calibration.
std::optional<uint16_t> OsccalIn(const ChipContents& chip);
// A blank chip of the part, with the chip's factory calibration, which is
// the chip's own and which an erase keeps.
ChipContents BlankLike(const ChipContents& chip);

// The chip image: Intel HEX with records of 16 bytes or fewer, CR LF line
// ends and an end record; each word low byte first at byte address
// 2 x word address. The configuration word is written with its
// unimplemented bits set, as the chip reads it. Only the chosen regions.
std::string ChipImageText(const ChipContents& chip, const RegionChoice& regions = {});

// Reads an image back. Cells the image leaves out stay blank; a malformed
// record, a bad record checksum or an address outside the chip is an error.
std::optional<ChipContents> ParseChipImage(const Part& part, std::string_view text,
                                           std::string& error);

}  // namespace isp84
