#include "hexfile/chip_image.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <span>
#include <tuple>

#include "hexfile/hex_writer.h"

namespace isp84 {

namespace {

struct Region {
  ChipCell::Memory memory;
  int32_t firstWord;
  std::size_t cells;
};

// In the order of ChipCell::Memory.
constexpr std::array<Region, 4> Regions{{
    {ChipCell::Memory::Program, 0x0000, std::tuple_size_v<decltype(ChipContents::program)>},
    {ChipCell::Memory::Id, 0x2000, std::tuple_size_v<decltype(ChipContents::ids)>},
    {ChipCell::Memory::Config, 0x2007, 1},
    {ChipCell::Memory::Eeprom, 0x2100, std::tuple_size_v<decltype(ChipContents::eeprom)>},
}};

constexpr uint16_t ConfigUnimplementedBits = 0x3FE0;
constexpr std::size_t MaxImageRecordBytes = 16;

enum RecordType : uint8_t {
  DataRecord = 0x00,
  EndRecord = 0x01,
  ExtendedLinearAddressRecord = 0x04,
};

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
                          ? ChipCellAt(static_cast<int32_t>(wordAddress))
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
    }
    return "unsupported record type " + std::to_string(record.type);
  }
};

}  // namespace

std::optional<ChipCell> ChipCellAt(int32_t wordAddress) {
  for (const Region& region : Regions) {
    if (wordAddress >= region.firstWord &&
        wordAddress - region.firstWord < static_cast<int32_t>(region.cells)) {
      return ChipCell{region.memory, static_cast<std::size_t>(wordAddress - region.firstWord)};
    }
  }
  return std::nullopt;
}

int32_t WordAddressOf(ChipCell cell) {
  return Regions[static_cast<std::size_t>(cell.memory)].firstWord +
         static_cast<int32_t>(cell.index);
}

uint16_t CellValue(const ChipContents& chip, ChipCell cell) {
  switch (cell.memory) {
    case ChipCell::Memory::Program:
      return chip.program[cell.index];
    case ChipCell::Memory::Id:
      return chip.ids[cell.index];
    case ChipCell::Memory::Config:
      return ConfigUnimplementedBits | chip.config;
    case ChipCell::Memory::Eeprom:
      return chip.eeprom[cell.index];
  }
  return 0;
}

void SetCell(ChipContents& chip, ChipCell cell, uint16_t value) {
  switch (cell.memory) {
    case ChipCell::Memory::Program:
      chip.program[cell.index] = value & ChipContents::BlankWord;
      break;
    case ChipCell::Memory::Id:
      chip.ids[cell.index] = value & ChipContents::BlankWord;
      break;
    case ChipCell::Memory::Config:
      chip.config = static_cast<uint8_t>(value & ChipContents::BlankConfig);
      break;
    case ChipCell::Memory::Eeprom:
      chip.eeprom[cell.index] = static_cast<uint8_t>(value & ChipContents::BlankEeprom);
      break;
  }
}

std::string ChipImageText(const ChipContents& chip) {
  constexpr std::size_t WordsPerRecord = MaxImageRecordBytes / 2;
  std::string text;
  for (const Region& region : Regions) {
    for (std::size_t first = 0; first < region.cells; first += WordsPerRecord) {
      const std::size_t words = std::min(WordsPerRecord, region.cells - first);
      std::array<uint8_t, MaxImageRecordBytes> bytes{};
      for (std::size_t i = 0; i < words; ++i) {
        const uint16_t value = CellValue(chip, {region.memory, first + i});
        bytes[2 * i] = static_cast<uint8_t>(value & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(value >> 8);
      }
      const auto byteAddress =
          static_cast<uint16_t>(2 * (region.firstWord + static_cast<int32_t>(first)));
      AppendRecord(text, byteAddress, DataRecord, std::span(bytes).first(2 * words));
    }
  }
  AppendRecord(text, 0, EndRecord, {});
  return text;
}

std::optional<ChipContents> ParseChipImage(std::string_view text, std::string& error) {
  ImageReader reader;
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
