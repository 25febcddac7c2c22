#include "platform/io_failure.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/printable_text.h"
#include "platform/run_end.h"
#include "platform/write_all.h"

namespace isp84 {

void FailIo(std::string_view what, int error) {
  std::string line = program_invocation_short_name;
  line.append(": ")
      .append(PrintableText(what))
      .append(": ")
      .append(std::strerror(error))
      .append("\n");
  // Standard error failing as well leaves nowhere to report it.
  WriteAll(STDERR_FILENO, line);
  throw RunEnd{error != 0 ? error : 1};
}

}  // namespace isp84
