#include "platform/linux_console.h"

#include <unistd.h>

#include <csignal>

#include "platform/io_failure.h"
#include "platform/write_all.h"

namespace isp84 {

LinuxConsole::LinuxConsole(int fd) : fd_(fd), isTerminal_(isatty(fd) == 1) {
  // A closed pipe is then reported as a failed write, with its own exit code.
  std::signal(SIGPIPE, SIG_IGN);
}

void LinuxConsole::Put(std::string_view text) {
  if (const int error = WriteAll(fd_, text); error != 0) {
    FailIo(
        fd_ == STDERR_FILENO ? "cannot write to standard error" : "cannot write to standard output",
        error);
  }
}

void LinuxConsole::ClearToEndOfLine() {
  Put("\x1b[K");
}

}  // namespace isp84
