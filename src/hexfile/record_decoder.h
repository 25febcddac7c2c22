#pragma once

#include <cstdint>
#include <string_view>

namespace isp84 {

// What one line of the object file is, by the record rules.
struct Record {
  enum class Kind {
    NotRecord,  // no colon first: skipped silently
    Bad,        // a record that is not whole (short of its byte count, a digit
                // that is not hexadecimal, a wrong checksum), an odd byte count,
                // or a line longer than any record
    Data,       // a data record (type 00): words from WordAt
    NoData,     // any other record type; an extended address record sets the base
  };
  Kind kind = Kind::NotRecord;
  int16_t wordCount = 0;       // Data: the byte count div 2
  int64_t byteAddress = 0;     // Data: the full byte address of the first byte
  std::string_view problem{};  // Bad: what is wrong with it, for a person
};

// Applies the record rules line by line, keeping the address base that the
// extended address records (types 02 and 04) set for the records after them.
class RecordDecoder {
 public:
  Record Decode(std::string_view line);
  // Word i (from 1) of a data record: its low byte, then its high byte.
  static int32_t WordAt(std::string_view line, int16_t index);

 private:
  int64_t base_ = 0;
};

}  // namespace isp84
