#include "hexfile/chip_image.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <span>

#include "hexfile/hex_writer.h"
#include "hexfile/record_type.h"

namespace isp84 {

namespace {

constexpr std::size_t MaxImageRecordBytes = 16;

std::size_t CellCount(const Part& part, Region region) {
  return static_cast<std::size_t>(part.Memory(region).cells);
}

// The cells of a region, writable or not as the chip is.
template <typename Chip>
auto CellsOf(Chip& chip, Region region) -> decltype(std::span(chip.program)) {
  switch (region) {
    case Region::ProgramMemory:
      return chip.program;
    case Region::IdLocation:
      return chip.ids;
    case Region::ConfigWord:
      return {&chip.config, 1};
    case Region::EepromData:
      return chip.eeprom;
    case Region::Illegal:
      break;
  }
  return {};
}

struct ParsedRecord {
  RecordType type;
  uint16_t address;
  std::array<uint8_t, 255> data;
  std::size_t size;
};

bool ParseHexByte(std::string_view text, uint8_t& value) {
  const auto [end, status] = std::from_chars(text.data(), text.data() + 2, value, 16);
  return status == std::errc() && end == text.data() + 2;
}

// Empty with the reason in error when the line is not a well-formed record.
std::optional<ParsedRecord> ParseRecord(std::string_view line, std::string& error) {
  if (line.empty() || line.front() != ':') {
    error = "not a record (a record starts with ':')";
    return std::nullopt;
  }
  line.remove_prefix(1);
  if (line.size() % 2 != 0) {
    error = "odd number of hexadecimal digits";
    return std::nullopt;
  }
  std::array<uint8_t, 4 + 255 + 1> bytes{};
  const std::size_t byteCount = line.size() / 2;
  if (byteCount < 5 || byteCount > bytes.size()) {
    error = "record length out of range";
    return std::nullopt;
  }
  uint8_t sum = 0;
  for (std::size_t i = 0; i < byteCount; ++i) {
    if (!ParseHexByte(line.substr(2 * i, 2), bytes[i])) {
      error = "not hexadecimal digits";
      return std::nullopt;
    }
    sum = static_cast<uint8_t>(sum + bytes[i]);
  }
  ParsedRecord record{};
  record.size = bytes[0];
  if (byteCount != record.size + 5) {
    error = "length does not match the record's byte count";
    return std::nullopt;
  }
  if (sum != 0) {
    error = "bad checksum";
    return std::nullopt;
  }
  record.address = static_cast<uint16_t>(bytes[1] << 8 | bytes[2]);
  record.type = static_cast<RecordType>(bytes[3]);
  std::copy_n(bytes.begin() + 4, record.size, record.data.begin());
  return record;
}

std::string HexText(int64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%04llX", static_cast<unsigned long long>(value));
  return text;
}

// Places a data record's words; the problem, or empty.
std::string StoreWords(ChipContents& chip, int64_t byteAddress, const ParsedRecord& record) {
  if (byteAddress % 2 != 0 || record.size % 2 != 0) {
    return "data at byte address " + HexText(byteAddress) + " is not whole words";
  }
  for (std::size_t i = 0; i < record.size; i += 2) {
    const int64_t wordAddress = byteAddress / 2 + static_cast<int64_t>(i / 2);
    const auto cell = wordAddress <= std::numeric_limits<int32_t>::max()
                          ? ChipCellAt(*chip.part, static_cast<int32_t>(wordAddress))
                          : std::nullopt;
    if (!cell) {
      return "word address " + HexText(wordAddress) + " is not a cell of the chip";
    }
    SetCell(chip, *cell, static_cast<uint16_t>(record.data[i] | record.data[i + 1] << 8));
  }
  return {};
}

struct ImageReader {
  ChipContents chip;
  int64_t addressBase = 0;
  bool ended = false;

  // The problem with the record, or empty.
  std::string Apply(const ParsedRecord& record) {
    switch (record.type) {
      case DataRecord:
        return StoreWords(chip, addressBase + record.address, record);
      case EndRecord:
        ended = true;
        return record.size == 0 ? "" : "end record with data";
      case ExtendedLinearAddressRecord:
        if (record.size != 2) {
          return "extended address record without two data bytes";
        }
        addressBase = int64_t{record.data[0] << 8 | record.data[1]} << 16;
        return {};
      case ExtendedSegmentAddressRecord:
        break;
    }
    return "unsupported record type " + std::to_string(record.type);
  }
};

}  // namespace

ChipContents::ChipContents(const Part& chipPart)
    : part(&chipPart),
      program(CellCount(chipPart, Region::ProgramMemory), BlankWord),
      ids(CellCount(chipPart, Region::IdLocation), BlankWord),
      config(chipPart.config.implemented),
      eeprom(CellCount(chipPart, Region::EepromData), BlankEepromByte) {}

std::span<uint16_t> ChipContents::Cells(Region region) {
  return CellsOf(*this, region);
}

std::span<const uint16_t> ChipContents::Cells(Region region) const {
  return CellsOf(*this, region);
}

std::optional<ChipCell> ChipCellAt(const Part& part, int32_t wordAddress) {
  const Region region = part.RegionOf(wordAddress);
  if (region == Region::Illegal) return std::nullopt;
  return ChipCell{region, static_cast<std::size_t>(wordAddress - part.Memory(region).first)};
}

int32_t WordAddressOf(const Part& part, ChipCell cell) {
  return part.Memory(cell.region).first + static_cast<int32_t>(cell.index);
}

uint16_t CellValue(const ChipContents& chip, ChipCell cell) {
  const uint16_t value = chip.Cells(cell.region)[cell.index];
  if (cell.region != Region::ConfigWord) return value;
  const ConfigurationBits& config = chip.part->config;
  return static_cast<uint16_t>((WordBits & ~config.implemented & ~config.readAsZero) | value);
}

void SetCell(ChipContents& chip, ChipCell cell, uint16_t value) {
  chip.Cells(cell.region)[cell.index] = value & chip.part->Memory(cell.region).heldBits;
}

CalibrationWords CalibrationIn(const ChipContents& chip) {
  const FactoryCalibration& calibration = *chip.part->calibration;
  return {CellValue(chip, *ChipCellAt(*chip.part, calibration.osccalAddress)),
          static_cast<uint16_t>(chip.config & calibration.configBits)};
}

void SetCalibration(ChipContents& chip, const CalibrationWords& values) {
  const FactoryCalibration& calibration = *chip.part->calibration;
  SetCell(chip, *ChipCellAt(*chip.part, calibration.osccalAddress), values.osccal);
  chip.config = static_cast<uint16_t>((chip.config & ~calibration.configBits) | values.configBits);
}

std::optional<uint16_t> OsccalIn(const ChipContents& chip) {
  if (!chip.part->calibration) return std::nullopt;
  return CalibrationIn(chip).osccal;
}

ChipContents BlankLike(const ChipContents& chip) {
  ChipContents blank(*chip.part);
  if (chip.part->calibration) SetCalibration(blank, CalibrationIn(chip));
  return blank;
}

std::string ChipImageText(const ChipContents& chip, const RegionChoice& regions) {
  std::string text;
  for (const MemoryRegion& region : chip.part->memories) {
    if (!regions.Has(region.region)) continue;
    std::vector<uint16_t> words;
    for (std::size_t index = 0; index < static_cast<std::size_t>(region.cells); ++index) {
      words.push_back(CellValue(chip, {region.region, index}));
    }
    AppendWords(text, static_cast<uint16_t>(region.first), words, MaxImageRecordBytes);
  }
  AppendEndRecord(text);
  return text;
}

std::optional<ChipContents> ParseChipImage(const Part& part, std::string_view text,
                                           std::string& error) {
  ImageReader reader{ChipContents(part)};
  for (int lineNumber = 1; !text.empty(); ++lineNumber) {
    const std::size_t lineEnd = text.find('\n');
    std::string_view line = text.substr(0, lineEnd);
    text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1);
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    std::string problem;
    if (reader.ended) {
      problem = "text after the end record";
    } else if (const auto record = ParseRecord(line, problem)) {
      problem = reader.Apply(*record);
    }
    if (!problem.empty()) {
      error = "line " + std::to_string(lineNumber) + ": " + problem;
      return std::nullopt;
    }
  }
  if (!reader.ended) {
    error = "no end record";
    return std::nullopt;
  }
  return reader.chip;
}

}  // namespace isp84
