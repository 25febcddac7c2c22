#include "fuzz/object_file_walk.h"

#include <string>

#include "fuzz/fuzz_finding.h"
#include "hexfile/record_decoder.h"

namespace isp84::fuzz {

ObjectFileWalk WalkObjectFile(ObjectFileReader& reader) {
  ObjectFileWalk walk;
  RecordDecoder decoder;
  while (!reader.AtEnd()) {
    const std::string line = reader.ReadLine();
    Require(line.size() <= ObjectFileReader::MaxLineLength, "a line is kept to its length limit");
    Require(line.find_first_of("\r\n") == std::string::npos, "a line holds no line end");
    const Record record = decoder.Decode(line);
    if (record.kind == Record::Kind::Bad) walk.badRecord = true;
    if (record.kind == Record::Kind::Data || record.kind == Record::Kind::NoData) {
      walk.anyRecord = true;
    }
    if (record.kind != Record::Kind::Data) continue;
    Require(record.wordCount >= 0 && record.wordCount <= 0x7F, "a record holds 0 to 127 words");
    Require(record.byteAddress >= 0, "a data record's address is not negative");
    for (int16_t i = 1; i <= record.wordCount; ++i) {
      const int32_t value = RecordDecoder::WordAt(line, i);
      Require(value >= 0 && value <= 0xFFFF, "every word of a data record is a 16-bit value");
      walk.words.push_back({record.byteAddress / 2 + i - 1, value});
    }
  }
  return walk;
}

}  // namespace isp84::fuzz
