#include "hexfile/chip_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "hexfile/hex_writer.h"

namespace isp84 {
namespace {

std::string Record(uint16_t address, uint8_t type, const std::vector<uint8_t>& data) {
  std::string text;
  AppendRecord(text, address, type, data);
  return text;
}

const std::string End = ":00000001FF\r\n";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(ChipCell, MapsWordAddressesToCellsAndBack) {
  struct Case {
    int32_t address;
    std::optional<Region> memory;
    std::size_t index;
  };
  const Case cases[] = {
      {0x0000, Region::ProgramMemory, 0}, {0x03FF, Region::ProgramMemory, 1023},
      {0x0400, std::nullopt, 0},          {-1, std::nullopt, 0},
      {0x2000, Region::IdLocation, 0},    {0x2003, Region::IdLocation, 3},
      {0x2004, std::nullopt, 0},          {0x2006, std::nullopt, 0},
      {0x2007, Region::ConfigWord, 0},    {0x2008, std::nullopt, 0},
      {0x2100, Region::EepromData, 0},    {0x213F, Region::EepromData, 63},
      {0x2140, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const std::optional<ChipCell> cell = ChipCellAt(Pic16c84, c.address);
    ASSERT_EQ(cell.has_value(), c.memory.has_value()) << c.address;
    if (cell) {
      EXPECT_EQ(cell->region, *c.memory) << c.address;
      EXPECT_EQ(cell->index, c.index) << c.address;
      EXPECT_EQ(WordAddressOf(Pic16c84, *cell), c.address);
    }
  }
}

TEST(ChipCell, ValuesKeepTheCellsWidthAndConfigurationReadsWithUnusedBitsSet) {
  ChipContents chip;
  SetCell(chip, *ChipCellAt(Pic16c84, 0x0001), 0xFFFF);
  SetCell(chip, *ChipCellAt(Pic16c84, 0x2007), 0x3FE5);
  SetCell(chip, *ChipCellAt(Pic16c84, 0x2101), 0x01AB);
  EXPECT_EQ(chip.program[1], 0x3FFF);
  EXPECT_EQ(chip.config, 0x05);
  EXPECT_EQ(chip.eeprom[1], 0xAB);
  EXPECT_EQ(CellValue(chip, *ChipCellAt(Pic16c84, 0x2007)), 0x3FE5);
}

TEST(ChipImage, BlankChipImageHoldsEveryCell) {
  const std::string text = ChipImageText(ChipContents());
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 128u + 1 + 1 + 8 + 1);
  EXPECT_EQ(lines[0], ":10000000FF3FFF3FFF3FFF3FFF3FFF3FFF3FFF3F00");
  EXPECT_EQ(lines[127], ":1007F000FF3FFF3FFF3FFF3FFF3FFF3FFF3FFF3F09");
  EXPECT_EQ(lines[128], ":08400000FF3FFF3FFF3FFF3FC0");
  EXPECT_EQ(lines[129], ":02400E00FF3F72");
  EXPECT_EQ(lines[130], ":10420000FF00FF00FF00FF00FF00FF00FF00FF00B6");
  EXPECT_EQ(lines.back(), ":00000001FF");
  EXPECT_TRUE(text.ends_with(End));
}

TEST(ChipImage, RoundTripsEveryCell) {
  ChipContents chip;
  for (std::size_t i = 0; i < chip.program.size(); ++i) {
    chip.program[i] = static_cast<uint16_t>(i * 37 & 0x3FFF);
  }
  chip.ids = {0x0001, 0x0000, 0x3FFE, 0x1555};
  chip.config = 0x0A;
  for (std::size_t i = 0; i < chip.eeprom.size(); ++i) {
    chip.eeprom[i] = static_cast<uint8_t>(255 - i * 3);
  }
  std::string error;
  const std::optional<ChipContents> parsed = ParseChipImage(Pic16c84, ChipImageText(chip), error);
  ASSERT_TRUE(parsed) << error;
  EXPECT_EQ(*parsed, chip);
}

TEST(ChipImage, PartialImageLeavesOtherCellsBlank) {
  // LF line ends, lower-case digits and an extended address record are all fine.
  std::string text = Record(0x0000, 0x04, {0x00, 0x00}) + Record(0x0004, 0x00, {0x05, 0x28}) +
                     Record(0x400E, 0x00, {0xE3, 0x3F}) + Record(0x4202, 0x00, {0xAB, 0x01}) + End;
  for (char& c : text) {
    c = static_cast<char>(std::tolower(c));
  }
  std::erase(text, '\r');

  ChipContents expected;
  expected.program[2] = 0x2805;
  expected.config = 0x03;
  expected.eeprom[1] = 0xAB;
  std::string error;
  const std::optional<ChipContents> parsed = ParseChipImage(Pic16c84, text, error);
  ASSERT_TRUE(parsed) << error;
  EXPECT_EQ(*parsed, expected);
}

struct MalformedCase {
  const char* name;
  std::string text;
  std::string error;
  friend void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.name; }
};

class ChipImageMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(ChipImageMalformed, IsRejectedWithItsLine) {
  std::string error;
  EXPECT_FALSE(ParseChipImage(Pic16c84, GetParam().text, error));
  EXPECT_EQ(error, GetParam().error);
}

const std::string Word0 = Record(0x0000, 0x00, {0x00, 0x00});

INSTANTIATE_TEST_SUITE_P(
    Images, ChipImageMalformed,
    ::testing::Values(
        MalformedCase{"NoColon", "00000001FF\r\n",
                      "line 1: not a record (a record starts with ':')"},
        MalformedCase{"EmptyLine", Word0 + "\r\n" + End,
                      "line 2: not a record (a record starts with ':')"},
        MalformedCase{"BadChecksum", ":020000000000FD\r\n" + End, "line 1: bad checksum"},
        MalformedCase{"NotHex", ":0200000000G0FE\r\n" + End, "line 1: not hexadecimal digits"},
        MalformedCase{"OddDigits", ":0200000000000\r\n" + End,
                      "line 1: odd number of hexadecimal digits"},
        MalformedCase{"ShortRecord", ":0000\r\n" + End, "line 1: record length out of range"},
        MalformedCase{"CountMismatch", ":04000000000000FC\r\n" + End,
                      "line 1: length does not match the record's byte count"},
        MalformedCase{"UnsupportedType", Record(0x0000, 0x02, {0x00, 0x00}) + End,
                      "line 1: unsupported record type 2"},
        MalformedCase{"OddAddress", Record(0x0001, 0x00, {0x00, 0x00}) + End,
                      "line 1: data at byte address 0x0001 is not whole words"},
        MalformedCase{"OddSize", Word0 + Record(0x0002, 0x00, {0x00}) + End,
                      "line 2: data at byte address 0x0002 is not whole words"},
        MalformedCase{"OutsideProgramMemory", Record(0x0800, 0x00, {0x00, 0x00}) + End,
                      "line 1: word address 0x0400 is not a cell of the chip"},
        MalformedCase{"BetweenIdsAndConfiguration", Record(0x4008, 0x00, {0, 0, 0, 0}) + End,
                      "line 1: word address 0x2004 is not a cell of the chip"},
        MalformedCase{"AboveExtendedAddress", Record(0x0000, 0x04, {0x00, 0x01}) + Word0 + End,
                      "line 2: word address 0x8000 is not a cell of the chip"},
        MalformedCase{"BadExtendedAddress", Record(0x0000, 0x04, {0x00}) + End,
                      "line 1: extended address record without two data bytes"},
        MalformedCase{"EndWithData", Record(0x0000, 0x01, {0x00}), "line 1: end record with data"},
        MalformedCase{"NoEnd", Word0, "no end record"},
        MalformedCase{"TextAfterEnd", End + Word0, "line 2: text after the end record"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace isp84
