#include "hexfile/record_decoder.h"

#include "hexfile/hex_value.h"
#include "hexfile/object_file_reader.h"

namespace isp84 {

namespace {

// Record types that carry data or move the address of the data after them.
constexpr int32_t DataType = 0x00;
constexpr int32_t ExtendedSegmentAddressType = 0x02;
constexpr int32_t ExtendedLinearAddressType = 0x04;

// The end record, :00000001FF, has exactly this many characters and is left
// out with every other line that is no longer.
constexpr std::size_t ShortestNonRecord = 11;
constexpr std::size_t DataStart = 9;  // 0-based position of the first data digit

}  // namespace

Record RecordDecoder::Decode(std::string_view line) {
  // Its end was never read: what it held cannot be told.
  if (line.size() > ObjectFileReader::LongestRecordLine) return {.kind = Record::Kind::Bad};
  if (line.size() <= ShortestNonRecord || line.front() != ':') return {};
  const int32_t count = HexValue(line.substr(1, 2));
  const int32_t address = HexValue(line.substr(3, 4));
  const int32_t type = HexValue(line.substr(7, 2));
  if (count < 0 || address < 0 || type < 0 || count % 2 != 0) {
    return {.kind = Record::Kind::Bad};
  }
  // Two characters, the record checksum that is never read, must follow the
  // data; a line that lacks them was cut short and is passed over.
  if (line.size() <= DataStart + 1 + static_cast<std::size_t>(2 * count)) {
    return {.kind = Record::Kind::TooShort};
  }
  const auto wordCount = static_cast<int16_t>(count / 2);
  for (int16_t i = 1; i <= wordCount; ++i) {
    if (WordAt(line, i) < 0) return {.kind = Record::Kind::Bad};
  }

  if (type == DataType) {
    return {.kind = Record::Kind::Data, .wordCount = wordCount, .byteAddress = base_ + address};
  }
  // An address record of another length is no address record we know of;
  // guessing at its value could move every word after it.
  if (count == 2) {
    const int64_t value = HexValue(line.substr(DataStart, 4));
    if (type == ExtendedLinearAddressType) base_ = value << 16;
    if (type == ExtendedSegmentAddressType) base_ = value * 16;
  }
  return {.kind = Record::Kind::NoData};
}

int32_t RecordDecoder::WordAt(std::string_view line, int16_t index) {
  // 0-based positions of the low byte's digits; the high byte follows them.
  const std::size_t low = 4 * static_cast<std::size_t>(index) + 5;
  if (index < 1 || line.size() < low + 4) return -1;
  const char digits[] = {line[low + 2], line[low + 3], line[low], line[low + 1]};
  return HexValue(std::string_view(digits, sizeof digits));
}

}  // namespace isp84
