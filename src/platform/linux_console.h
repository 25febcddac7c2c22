#pragma once

#include "platform/console.h"

namespace isp84 {

// Standard output (or standard error, where standard output carries a
// report for a script), unbuffered. Only a terminal rewrites a line in place and
// ends lines with CR LF; in a log each progress line ends with a line end of
// its own, LF. A console ignores
// SIGPIPE for the whole process, so that a write to a closed pipe fails.
class LinuxConsole : public Console {
 public:
  explicit LinuxConsole(int fd = 1);
  void ClearToEndOfLine() override;

 protected:
  bool RewritesLines() const override { return isTerminal_; }
  void Put(std::string_view text) override;

 private:
  int fd_;
  bool isTerminal_;
};

}  // namespace isp84
