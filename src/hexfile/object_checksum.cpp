#include "hexfile/object_checksum.h"

#include <algorithm>

#include "chip/part.h"
#include "hexfile/record_decoder.h"

namespace isp84 {

namespace {

// Only words below this byte address are summed: the program memory, as long
// as no record straddles it.
constexpr int64_t SummedByteAddressLimit = 2048;

void NoteWord(ObjectFileSummary& summary, int64_t wordAddress, int32_t value) {
  if (wordAddress < ConfigurationSpace) {
    summary.lastProgramSpaceWord = std::max(summary.lastProgramSpaceWord, wordAddress);
  }
  if (wordAddress == ConfigWordAddress) summary.configWords.insert(value);
}

}  // namespace

ObjectFileSummary SummariseObjectFile(ObjectFileReader& reader) {
  BadObjectFile unread;
  return SummariseObjectFile(reader, unread);
}

ObjectFileSummary SummariseObjectFile(ObjectFileReader& reader, BadObjectFile& bad) {
  RecordDecoder decoder;
  ObjectFileSummary summary;
  int32_t sum = 0;
  bool anyRecord = false;
  int64_t lineNumber = 0;
  while (!reader.AtEnd()) {
    const std::string line = reader.ReadLine();
    ++lineNumber;
    const Record record = decoder.Decode(line);
    if (record.kind == Record::Kind::Bad) {
      bad = {.line = lineNumber, .problem = std::string(record.problem)};
      return {};
    }
    if (record.kind == Record::Kind::NotRecord) continue;
    anyRecord = true;
    if (record.kind != Record::Kind::Data) continue;
    for (int16_t i = 1; i <= record.wordCount; ++i) {
      const int32_t value = RecordDecoder::WordAt(line, i);
      // The byte address steps by one per word, not two: that is how this
      // checksum is defined, so a record at A that crosses the limit keeps its
      // first 2048 - A words in the sum.
      if (record.byteAddress + i - 1 < SummedByteAddressLimit) sum = (sum + value) & 0xFFFF;
      // Where the passes put the word.
      NoteWord(summary, record.byteAddress / 2 + i - 1, value);
    }
  }
  // Not an Intel HEX file at all: an empty one, S-records, a listing.
  if (!anyRecord) {
    bad = {.line = 0, .problem = "it holds no Intel HEX record"};
    return {};
  }
  summary.checksum = sum;
  return summary;
}

int32_t ObjectChecksum(ObjectFileReader& reader) {
  return SummariseObjectFile(reader).checksum;
}

}  // namespace isp84
