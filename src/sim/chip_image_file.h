#pragma once

#include <memory>
#include <string>

#include "hexfile/chip_image.h"

namespace isp84 {

// The chip image a session keeps its chip in, locked for the session: a
// second session on the same file fails at its start instead of losing one
// run's update when both write back.
class ChipImageFile {
 public:
  ChipImageFile(const ChipImageFile&) = delete;
  ChipImageFile& operator=(const ChipImageFile&) = delete;
  ~ChipImageFile();

  // Locks the image at path and reads it into chip, a chip of the part it
  // already is. A missing file is made, empty; an empty file leaves chip as
  // it is given: a new chip. Null, with the reason in error, when the name holds
  // anything but a regular file, the file is locked by another session, or
  // it cannot be read or is no chip image.
  static std::unique_ptr<ChipImageFile> Open(const std::string& path, ChipContents& chip,
                                             std::string& error);

  // Writes the image so that the file holds either the old image or the
  // whole new one, whatever happens: a temporary file beside it, flushed to
  // the disk, then renamed over it while the lock is still held.
  bool Save(const ChipContents& chip, std::string& error);

 private:
  ChipImageFile(std::string path, int fd, bool made)
      : path_(std::move(path)), fd_(fd), made_(made) {}

  std::string path_;
  int fd_;     // holds the lock
  bool made_;  // made empty by Open, and removed again unless saved
};

}  // namespace isp84
