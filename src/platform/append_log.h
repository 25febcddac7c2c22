#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace isp84 {

// A log that runs append whole lines to, several runs at once included:
// opened with O_APPEND, each line given to one write(), which the kernel
// places at the end as one piece, so two runs never interleave and a
// signal never leaves half a line behind.
class AppendLog {
 public:
  // Opens, or creates (0644), the file at path. Null, with the error's
  // number in error, when it cannot be had.
  static std::unique_ptr<AppendLog> Open(const std::string& path, int& error);
  ~AppendLog();
  AppendLog(const AppendLog&) = delete;
  AppendLog& operator=(const AppendLog&) = delete;

  // Appends the line, its line end included. 0 when it is all written;
  // else the error's number, EIO for a write that took only part of it.
  int Append(std::string_view line);

 private:
  explicit AppendLog(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace isp84
