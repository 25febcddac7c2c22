#pragma once

#include "platform/console.h"

namespace isp84 {

// Standard output, unbuffered. Clearing to the end of the line needs a
// terminal; in a log the carriage returns alone remain. A console ignores
// SIGPIPE for the whole process, so that a write to a closed pipe fails.
class LinuxConsole : public Console {
 public:
  LinuxConsole();
  void ClearToEndOfLine() override;

 protected:
  void Put(std::string_view text) override;

 private:
  bool isTerminal_;
};

}  // namespace isp84
