#include "hexfile/object_checksum.h"

#include <algorithm>

#include "hexfile/record_decoder.h"

namespace isp84 {

namespace {

// A sum for each size of program memory that a part's checksum covers.
std::map<int32_t, int32_t> NoSums() {
  std::map<int32_t, int32_t> sums;
  for (const Part* part : Parts) sums[part->ChecksumWords()] = 0;
  return sums;
}

void NoteWord(ObjectFileSummary& summary, int64_t wordAddress, int32_t value) {
  if (wordAddress < ConfigurationSpace) {
    summary.lastProgramSpaceWord = std::max(summary.lastProgramSpaceWord, wordAddress);
  }
  if (wordAddress == ConfigWordAddress) summary.configWords.insert(value);
}

}  // namespace

std::optional<int32_t> ObjectFileSummary::ChecksumOnEveryPart() const {
  if (Bad()) return std::nullopt;
  const int32_t first = checksums.begin()->second;
  const bool alike =
      std::ranges::all_of(checksums, [first](const auto& sum) { return sum.second == first; });
  return alike ? std::optional(first) : std::nullopt;
}

ObjectFileSummary SummariseObjectFile(ObjectFileReader& reader) {
  BadObjectFile unread;
  return SummariseObjectFile(reader, unread);
}

ObjectFileSummary SummariseObjectFile(ObjectFileReader& reader, BadObjectFile& bad) {
  RecordDecoder decoder;
  ObjectFileSummary summary;
  std::map<int32_t, int32_t> sums = NoSums();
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
      // checksum is defined, so a record at A that crosses the limit L keeps
      // its first L - A words in the sum.
      for (auto& [words, sum] : sums) {
        if (record.byteAddress + i - 1 < 2 * int64_t{words}) sum = (sum + value) & 0xFFFF;
      }
      // Where the passes put the word.
      NoteWord(summary, record.byteAddress / 2 + i - 1, value);
    }
  }
  // Not an Intel HEX file at all: an empty one, S-records, a listing.
  if (!anyRecord) {
    bad = {.line = 0, .problem = "it holds no Intel HEX record"};
    return {};
  }
  summary.checksums = std::move(sums);
  return summary;
}

int32_t ObjectChecksum(ObjectFileReader& reader, const Part& part) {
  const ObjectFileSummary summary = SummariseObjectFile(reader);
  return summary.Bad() ? -1 : summary.ChecksumOn(part);
}

}  // namespace isp84
