#pragma once

#include <cerrno>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace isp84 {

struct FileDate {
  int year = 1980;  // the full year, such as 1998
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
};

// The object file as bytes; the line rules are the reader's (hexfile/).
// Every failure after the first open ends the run with the platform's
// input/output report: these operations throw RunEnd with the error's number.
class ObjectFile {
 public:
  virtual ~ObjectFile() = default;
  // Opens the first of the candidate names that exists as typed; failing
  // that, the first that matches ignoring letter case in every component.
  // False when none can be opened.
  virtual bool Open(const std::vector<std::string>& candidates) = 0;
  // Why the last Open failed, as an error number: for the name as typed.
  virtual int OpenError() const { return ENOENT; }
  // Opens the same file again, from its first byte. False, with nothing
  // open, when the name now leads elsewhere or the file's size or date moved:
  // a later pass must not read another file than the first one did.
  virtual bool Reopen() = 0;
  // Fills the buffer from the current position; 0 at the end of the file.
  virtual std::size_t Read(std::span<char> buffer) = 0;
  virtual void Close() = 0;
  virtual FileDate LastWriteDate() = 0;
};

}  // namespace isp84
