#include "program_messages.h"

#include <unistd.h>

#include <cstring>

#include "platform/printable_text.h"
#include "platform/write_all.h"

namespace isp84 {
namespace {

// Standard error failing too leaves nowhere to report it.
void WriteError(std::string_view program, const std::string& line) {
  WriteAll(STDERR_FILENO, std::string(program) + ": " + PrintableText(line) + "\n");
}

// The answer on standard output: exit code 0, or the error's number when it
// cannot be written, which a caller checking $? must not take for success.
int Answer(std::string_view program, const std::string& text) {
  const int error = WriteAll(STDOUT_FILENO, text);
  if (error == 0) return 0;
  WriteError(program, std::string("cannot write to standard output: ") + std::strerror(error));
  return error;
}

}  // namespace

int AnswerCommandLine(std::string_view program, CommandLine::Action action,
                      const std::string& error, const std::string& help) {
  if (action == CommandLine::Action::Help) return Answer(program, help);
  if (action == CommandLine::Action::Version) {
    return Answer(program, std::string(program) + " " ISP84_VERSION "\n");
  }
  WriteError(program, error);
  WriteAll(STDERR_FILENO, "Try '" + std::string(program) + " --help' for more information.\n");
  return BadUsage;
}

int Report(std::string_view program, const std::string& problem, int exitCode) {
  WriteError(program, problem);
  return exitCode;
}

}  // namespace isp84
