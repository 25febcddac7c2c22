#include "hexfile/record_decoder.h"

#include "hexfile/hex_value.h"
#include "hexfile/object_file_reader.h"
#include "hexfile/record_type.h"

namespace isp84 {

namespace {

constexpr std::size_t DataStart = 9;  // 0-based position of the first data digit

// The characters of a whole record with this byte count: the mark, then the
// count, address, type, data and checksum bytes as two digits each.
std::size_t RecordLength(int32_t count) {
  return DataStart + 2 * static_cast<std::size_t>(count) + 2;
}

// What keeps the line from being a whole record, or nothing: every byte
// from the count to the checksum must be two hexadecimal digits that sum to
// 0, as the checksum byte makes them.
std::string_view WholeRecordProblem(std::string_view line, int32_t count) {
  if (line.size() < RecordLength(count)) return "shorter than its byte count says";
  int32_t sum = 0;
  for (std::size_t digit = 1; digit < RecordLength(count); digit += 2) {
    const int32_t byte = HexValue(line.substr(digit, 2));
    if (byte < 0) return "a character that is not a hexadecimal digit";
    sum += byte;
  }
  return sum % 256 == 0 ? "" : "its checksum does not match";
}

Record Bad(std::string_view problem) {
  return {.kind = Record::Kind::Bad, .problem = problem};
}

}  // namespace

Record RecordDecoder::Decode(std::string_view line) {
  // Its end was never read: what it held cannot be told.
  if (line.size() > ObjectFileReader::LongestRecordLine) return Bad("longer than any record");
  if (line.empty() || line.front() != ':') return {};
  const int32_t count = HexValue(line.substr(1, 2));
  if (count < 0) return Bad("its byte count is not hexadecimal");
  // Words are pairs of bytes: an odd count leaves half a word.
  if (count % 2 != 0) return Bad("an odd byte count, which leaves half a word");
  if (const std::string_view problem = WholeRecordProblem(line, count); !problem.empty()) {
    return Bad(problem);
  }
  const int32_t address = HexValue(line.substr(3, 4));
  const int32_t type = HexValue(line.substr(7, 2));
  if (type == DataRecord) {
    return {.kind = Record::Kind::Data,
            .wordCount = static_cast<int16_t>(count / 2),
            .byteAddress = base_ + address};
  }
  // An address record of another length is no address record we know of;
  // guessing at its value could move every word after it.
  if (count == 2) {
    const int64_t value = HexValue(line.substr(DataStart, 4));
    if (type == ExtendedLinearAddressRecord) base_ = value << 16;
    if (type == ExtendedSegmentAddressRecord) base_ = value * 16;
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
