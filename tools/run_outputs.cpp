#include "run_outputs.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/linux_console.h"
#include "platform/silent_console.h"
#include "platform/write_all.h"
#include "program_messages.h"
#include "run/run_report_json.h"

namespace isp84 {
namespace {

int WriteOut(std::string_view program, const std::string& text, int exitCode) {
  const int error = WriteAll(STDOUT_FILENO, text);
  if (error == 0) return exitCode;
  Report(program, std::string("cannot write to standard output: ") + std::strerror(error), error);
  return exitCode == 0 ? error : exitCode;
}

}  // namespace

std::unique_ptr<Console> HumanConsole(const Request& request) {
  if (request.quiet) return std::make_unique<SilentConsole>();
  return std::make_unique<LinuxConsole>(request.json ? STDERR_FILENO : STDOUT_FILENO);
}

int ListParts(std::string_view program, const Request& request) {
  return WriteOut(program, request.json ? PartListJson() : PartList(), 0);
}

int FinishRun(std::string_view program, const Request& request, RunReport& report, int exitCode) {
  // The exit code as the program ends, a chip image not written back included.
  report.exitCode = exitCode;
  if (!request.json) return exitCode;
  return WriteOut(program, RunReportJson(report, request), exitCode);
}

}  // namespace isp84
