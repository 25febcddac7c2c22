#include "hexfile/object_checksum.h"

#include "hexfile/record_decoder.h"

namespace isp84 {

namespace {

// Only words below this byte address are summed: the program memory, as long
// as no record straddles it.
constexpr int64_t SummedByteAddressLimit = 2048;

}  // namespace

int32_t ObjectChecksum(ObjectFileReader& reader) {
  RecordDecoder decoder;
  int32_t sum = 0;
  bool anyRecord = false;
  while (!reader.AtEnd()) {
    const std::string line = reader.ReadLine();
    const Record record = decoder.Decode(line);
    if (record.kind == Record::Kind::Bad) return -1;
    if (record.kind == Record::Kind::NotRecord) continue;
    anyRecord = true;
    if (record.kind != Record::Kind::Data) continue;
    for (int16_t i = 1; i <= record.wordCount; ++i) {
      // The byte address steps by one per word, not two: that is how this
      // checksum is defined, so a record at A that crosses the limit keeps its
      // first 2048 - A words in the sum.
      if (record.byteAddress + i - 1 < SummedByteAddressLimit) {
        sum = (sum + RecordDecoder::WordAt(line, i)) & 0xFFFF;
      }
    }
  }
  // Not an Intel HEX file at all: an empty one, S-records, a listing.
  return anyRecord ? sum : -1;
}

}  // namespace isp84
