#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/object_file.h"

namespace isp84 {

// Reads the object file line by line. A line ends at CR, CR LF or LF; the
// file ends at its last byte or at the first 0x1A. A line is kept to its
// first MaxLineLength characters, the rest of it is passed over.
class ObjectFileReader {
 public:
  // A record of 255 data bytes, the most a byte count can name.
  static constexpr std::size_t LongestRecordLine = 1 + 2 * (1 + 2 + 1 + 255 + 1);
  // One character more than the longest record, so that the record rules
  // can tell a longer line from one that fits.
  static constexpr std::size_t MaxLineLength = LongestRecordLine + 1;

  explicit ObjectFileReader(ObjectFile& file) : file_(file) {}

  // Starts again at the first line (the file is opened anew).
  void Reopen();
  bool AtEnd();
  std::string ReadLine();

 private:
  // The next byte without taking it; -1 when none is left.
  int Peek();
  void Take() { ++next_; }

  ObjectFile& file_;
  std::array<char, 4096> buffer_{};
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
};

}  // namespace isp84
