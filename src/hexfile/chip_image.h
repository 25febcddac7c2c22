#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace isp84 {

// Every cell of a PIC16C84, as the chip holds it.
struct ChipContents {
  static constexpr uint16_t BlankWord = 0x3FFF;
  static constexpr uint8_t BlankConfig = 0x1F;
  static constexpr uint8_t BlankEeprom = 0xFF;

  std::array<uint16_t, 1024> program;  // word addresses 0x0000-0x03FF, 14 bits
  std::array<uint16_t, 4> ids;         // 0x2000-0x2003, 14 bits
  uint8_t config = BlankConfig;        // 0x2007, its five implemented bits
  std::array<uint8_t, 64> eeprom;      // 0x2100-0x213F

  ChipContents() {
    program.fill(BlankWord);
    ids.fill(BlankWord);
    eeprom.fill(BlankEeprom);
  }
  bool operator==(const ChipContents&) const = default;
};

// One cell of the chip, named in the image by its word address: program
// memory 0x0000-0x03FF, ID locations 0x2000-0x2003, the configuration word
// 0x2007 and EE data 0x2100-0x213F.
struct ChipCell {
  enum class Memory { Program, Id, Config, Eeprom };
  Memory memory;
  std::size_t index;  // within its memory
};

// Empty where the chip has no cell.
std::optional<ChipCell> ChipCellAt(int32_t wordAddress);
int32_t WordAddressOf(ChipCell cell);
// As the chip reads it: the configuration word with its unimplemented bits set.
uint16_t CellValue(const ChipContents& chip, ChipCell cell);
// Keeps only the bits the cell implements.
void SetCell(ChipContents& chip, ChipCell cell, uint16_t value);

// The chip image: Intel HEX with records of 16 bytes or fewer, CR LF line
// ends and an end record; each word low byte first at byte address
// 2 x word address. The configuration word is written with its
// unimplemented bits set, as the chip reads it.
std::string ChipImageText(const ChipContents& chip);

// Reads an image back. Cells the image leaves out stay blank; a malformed
// record, a bad record checksum or an address outside the chip is an error.
std::optional<ChipContents> ParseChipImage(std::string_view text, std::string& error);

}  // namespace isp84
