#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "hexfile/object_file_reader.h"
#include "hexfile/record_decoder.h"

namespace isp84 {

// A pass that reads every line of the file.
inline constexpr int32_t NoStop = INT32_MAX;

// Reads the file from its first line, handing every data word to the word
// operation; stops before a line once stopAfter failures are passed.
template <typename WordOperation>
int32_t RunPass(ObjectFileReader& reader, const WordOperation& operation, int32_t stopAfter) {
  reader.Reopen();
  RecordDecoder decoder;
  // Counted wide: a count that wrapped could report a failing chip as good.
  int32_t errors = 0;
  while (!reader.AtEnd() && errors <= stopAfter) {
    const std::string line = reader.ReadLine();
    const Record record = decoder.Decode(line);
    if (record.kind != Record::Kind::Data) continue;
    int64_t wordAddress = record.byteAddress / 2;
    for (int16_t i = 1; i <= record.wordCount; ++i) {
      // A record can run past the 32-bit range; every address there is
      // outside the chip alike.
      const auto address = static_cast<int32_t>(std::min<int64_t>(wordAddress, INT32_MAX));
      if (!operation(address, RecordDecoder::WordAt(line, i))) ++errors;
      ++wordAddress;
    }
  }
  return errors;
}

}  // namespace isp84
