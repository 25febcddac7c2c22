#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/object_file.h"

namespace isp84 {

// Ends a run whose object file cannot be trusted. Caught only by the run
// driver, which leaves the chip running and says why.
struct UntrustedObjectFile {
  enum class Reason {
    Changed,   // a pass read other bytes than the first whole pass did
    TooLarge,  // longer than MaxFileBytes
  };
  Reason reason;
};

// Reads the object file line by line. A line ends at CR, CR LF or LF; the
// file ends at its last byte or at the first 0x1A. A line is kept to its
// first MaxLineLength characters, the rest of it is passed over.
//
// The first pass that reads the file to its end proves it: every later pass
// must read the same bytes, or the reader throws UntrustedObjectFile
// (Changed) at the first that differs, at a reopen that finds another file,
// or at an end that comes early. So no pass programs or compares from a file
// that changed during the run.
class ObjectFileReader {
 public:
  // A record of 255 data bytes, the most a byte count can name.
  static constexpr std::size_t LongestRecordLine = 1 + 2 * (1 + 2 + 1 + 255 + 1);
  // One character more than the longest record, so that the record rules
  // can tell a longer line from one that fits.
  static constexpr std::size_t MaxLineLength = LongestRecordLine + 1;
  // No object file for these parts is longer: a line of the longest length,
  // with CR LF, for every word address up to the last EE data byte of the
  // largest map (4.5 MB). A larger file is refused (TooLarge) before its
  // reading can keep a run busy.
  static const std::size_t MaxFileBytes;

  explicit ObjectFileReader(ObjectFile& file) : file_(file) {}

  // Starts again at the first line (the file is opened anew).
  void Reopen();
  bool AtEnd();
  std::string ReadLine();

 private:
  // The next byte without taking it; -1 when none is left.
  int Peek();
  char Take();
  // The pass reached the end of the file.
  void EndPass();

  ObjectFile& file_;
  std::array<char, 4096> buffer_{};
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
  // The bytes of the file up to its end, once one pass has read them all.
  std::string proof_;
  bool proven_ = false;
  std::size_t taken_ = 0;  // in this pass
};

}  // namespace isp84
