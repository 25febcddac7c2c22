#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "hexfile/object_file_reader.h"

namespace isp84 {

// What the checksum pass learns of a file, for the run to weigh against the
// part before it writes anything.
struct ObjectFileSummary {
  // The 16-bit sum of the words below byte address 2048, or -1 for a bad
  // file: one with a bad record, or with no record at all.
  int32_t checksum = -1;
  // The highest word address below ConfigurationSpace that the file gives a
  // word for; -1 when it gives none there.
  int64_t lastProgramSpaceWord = -1;
  // Every value the file gives the configuration word, each once.
  std::set<int32_t> configWords;
};

// What makes a file bad, for a person: the line that is wrong (from 1; 0
// when the file holds no record at all) and what is wrong with it.
struct BadObjectFile {
  int64_t line = 0;
  std::string problem;
};

// The checksum pass: reads from the reader's position to the end of the file
// or to the first bad record.
ObjectFileSummary SummariseObjectFile(ObjectFileReader& reader);
// The same, saying in bad what makes a bad file bad.
ObjectFileSummary SummariseObjectFile(ObjectFileReader& reader, BadObjectFile& bad);
// Its checksum alone.
int32_t ObjectChecksum(ObjectFileReader& reader);

}  // namespace isp84
