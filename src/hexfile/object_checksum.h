#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "chip/part.h"
#include "hexfile/object_file_reader.h"

namespace isp84 {

// What the checksum pass learns of a file, for the run to weigh against the
// part before it writes anything.
struct ObjectFileSummary {
  // The code checksum by the program words it sums, for the size of every
  // part (Part::ChecksumWords): the 16-bit sum of the words below byte
  // address twice that. Empty for a bad file: one with a bad record, or
  // with no record at all.
  std::map<int32_t, int32_t> checksums;
  // The highest word address below ConfigurationSpace that the file gives a
  // word for; -1 when it gives none there.
  int64_t lastProgramSpaceWord = -1;
  // Every value the file gives the configuration word, each once.
  std::set<int32_t> configWords;

  bool Bad() const { return checksums.empty(); }
  // The figure on the part.
  int32_t ChecksumOn(const Part& part) const { return checksums.at(part.ChecksumWords()); }
  // The figure, when it is the same on every part.
  std::optional<int32_t> ChecksumOnEveryPart() const;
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
// Its checksum alone, on the part; -1 for a bad file.
int32_t ObjectChecksum(ObjectFileReader& reader, const Part& part);

}  // namespace isp84
