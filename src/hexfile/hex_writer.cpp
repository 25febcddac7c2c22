#include "hexfile/hex_writer.h"

#include <algorithm>
#include <array>

#include "hexfile/record_type.h"

namespace isp84 {

namespace {

constexpr std::size_t MostRecordBytes = 255;

void AppendHexByte(std::string& text, uint8_t value) {
  constexpr char Digits[] = "0123456789ABCDEF";
  text += Digits[value >> 4];
  text += Digits[value & 0x0F];
}

}  // namespace

void AppendRecord(std::string& text, uint16_t address, uint8_t type,
                  std::span<const uint8_t> data) {
  const auto count = static_cast<uint8_t>(data.size());
  const auto addressHigh = static_cast<uint8_t>(address >> 8);
  const auto addressLow = static_cast<uint8_t>(address & 0xFF);
  unsigned sum = count + addressHigh + addressLow + type;
  text += ':';
  AppendHexByte(text, count);
  AppendHexByte(text, addressHigh);
  AppendHexByte(text, addressLow);
  AppendHexByte(text, type);
  for (const uint8_t byte : data) {
    AppendHexByte(text, byte);
    sum += byte;
  }
  // The bytes of a record, its checksum among them, sum to 0.
  AppendHexByte(text, static_cast<uint8_t>(-sum & 0xFF));
  text += "\r\n";
}

void AppendWords(std::string& text, uint16_t firstWordAddress, std::span<const uint16_t> words,
                 std::size_t recordBytes) {
  const std::size_t wordsPerRecord = recordBytes / 2;
  std::array<uint8_t, MostRecordBytes> bytes{};
  for (std::size_t first = 0; first < words.size(); first += wordsPerRecord) {
    const std::size_t count = std::min(wordsPerRecord, words.size() - first);
    for (std::size_t i = 0; i < count; ++i) {
      bytes[2 * i] = static_cast<uint8_t>(words[first + i] & 0xFF);
      bytes[2 * i + 1] = static_cast<uint8_t>(words[first + i] >> 8);
    }
    const auto byteAddress = static_cast<uint16_t>(2 * (firstWordAddress + first));
    AppendRecord(text, byteAddress, DataRecord, std::span(bytes).first(2 * count));
  }
}

void AppendEndRecord(std::string& text) {
  AppendRecord(text, 0, EndRecord, {});
}

}  // namespace isp84
