#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "chip/region_choice.h"
#include "hexfile/object_file_reader.h"
#include "hexfile/record_decoder.h"

namespace isp84 {

// A pass that reads every line.
inline constexpr int32_t NoStop = INT32_MAX;

// Words the run adds to the object file's, by word address: `over` stands
// in place of the file's word (a serial number), `under` only where the file
// names no word (cells kept through an erase). The passes program and verify
// them as file words, so a cell that does not hold its added word fails the run.
struct AddedWords {
  std::map<int32_t, uint16_t> over;
  std::map<int32_t, uint16_t> under;
};

// The regions whose words the passes see (--regions); without a part, all.
struct ChosenRegions {
  const Part* part = nullptr;
  RegionChoice regions{};
  bool Take(int32_t address) const { return part == nullptr || regions.Takes(*part, address); }
};

// The words every pass goes over: the object file's, with the added words,
// in the chosen regions.
class FileWords {
 public:
  FileWords(ObjectFileReader& reader, AddedWords added = {}, ChosenRegions chosen = {})
      : reader_(reader), added_(std::move(added)), chosen_(chosen) {}

  // Reads the file from its first line, handing every data word to
  // operation, then each added word the file left out; stops before a line
  // once stopAfter failures are passed. Returns the failures.
  template <typename WordOperation>
  int32_t ForEach(const WordOperation& operation, int32_t stopAfter) {
    reader_.Reopen();
    RecordDecoder decoder;
    std::set<int32_t> named;
    // Counted wide: a count that wrapped could report a failing chip as good.
    int32_t errors = 0;
    while (!reader_.AtEnd() && errors <= stopAfter) {
      const std::string line = reader_.ReadLine();
      const Record record = decoder.Decode(line);
      if (record.kind != Record::Kind::Data) continue;
      int64_t wordAddress = record.byteAddress / 2;
      for (int16_t i = 1; i <= record.wordCount; ++i) {
        // A record can run past the 32-bit range; every address there is
        // outside the chip alike.
        const auto address = static_cast<int32_t>(std::min<int64_t>(wordAddress, INT32_MAX));
        int32_t data = RecordDecoder::WordAt(line, i);
        if (const auto over = added_.over.find(address); over != added_.over.end()) {
          data = over->second;
        }
        if (!added_.over.empty() || !added_.under.empty()) named.insert(address);
        if (chosen_.Take(address) && !operation(address, data)) ++errors;
        ++wordAddress;
      }
    }
    for (const auto* added : {&added_.over, &added_.under}) {
      for (const auto& [address, data] : *added) {
        if (errors > stopAfter) return errors;
        if (named.insert(address).second && chosen_.Take(address) && !operation(address, data)) {
          ++errors;
        }
      }
    }
    return errors;
  }

  // Whatever is left in the file, even an end record alone, was not reached.
  bool Aborted() { return !reader_.AtEnd(); }

 private:
  ObjectFileReader& reader_;
  AddedWords added_;
  ChosenRegions chosen_;
};

}  // namespace isp84
