#include "run_outputs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/linux_console.h"
#include "platform/silent_console.h"
#include "platform/write_all.h"
#include "program_messages.h"
#include "run/run_report_json.h"

namespace isp84 {
namespace {

// The exit code after a write that failed with error: the run's own, or
// where it had succeeded, the error's number.
int Failed(std::string_view program, const std::string& what, int error, int exitCode) {
  Report(program, what + ": " + std::strerror(error), error);
  return exitCode == 0 ? error : exitCode;
}

int WriteOut(std::string_view program, const std::string& text, int exitCode) {
  const int error = WriteAll(STDOUT_FILENO, text);
  if (error == 0) return exitCode;
  return Failed(program, "cannot write to standard output", error, exitCode);
}

// Now, as ISO 8601 in UTC.
std::string TimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

std::unique_ptr<Console> HumanConsole(const Request& request) {
  if (request.quiet) return std::make_unique<SilentConsole>();
  return std::make_unique<LinuxConsole>(request.json ? STDERR_FILENO : STDOUT_FILENO);
}

int ListParts(std::string_view program, const Request& request) {
  return WriteOut(program, request.json ? PartListJson() : PartList(), 0);
}

std::unique_ptr<AppendLog> OpenLog(std::string_view program, const Request& request,
                                   int& exitCode) {
  exitCode = 0;
  if (!request.logFile) return nullptr;
  int error = 0;
  std::unique_ptr<AppendLog> log = AppendLog::Open(*request.logFile, error);
  if (!log) {
    exitCode = Report(
        program, "cannot open the log " + *request.logFile + ": " + std::strerror(error), error);
  }
  return log;
}

std::unique_ptr<CounterFile> OpenCounter(const Request& request, std::string& error,
                                         int& exitCode) {
  exitCode = 0;
  if (!request.serial.counterFile) return nullptr;
  const std::string& path = *request.serial.counterFile;
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    exitCode = errno;
    error = "cannot use the counter " + path + ": " + std::strerror(exitCode) +
            "; make one holding the first number: echo 1 > " + path;
    return nullptr;
  }
  close(fd);
  return std::make_unique<CounterFile>(path);
}

int FailBeforeRun(std::string_view program, const Request& request, AppendLog* log,
                  std::string_view reason, const std::string& error, int exitCode) {
  Report(program, error, exitCode);
  RunReport report;
  report.Fail(reason, error);
  return FinishRun(program, request, log, report, exitCode);
}

int FinishRun(std::string_view program, const Request& request, AppendLog* log, RunReport& report,
              int exitCode) {
  // The exit code as the program ends, a chip image not written back included.
  report.exitCode = exitCode;
  // The console keeps its line; the reason, which a person needs to mend
  // the file, goes beside it.
  if (report.reason == "file" || report.reason == "bad-hex") Report(program, *report.message, 0);
  if (log != nullptr) {
    if (const int error = log->Append(LogRecordJson(report, request, TimeNow())); error != 0) {
      exitCode = Failed(program, "cannot write the log " + *request.logFile, error, exitCode);
    }
  }
  report.exitCode = exitCode;
  if (!request.json) return exitCode;
  return WriteOut(program, RunReportJson(report, request), exitCode);
}

int RunFinisher::operator()(RunReport& report, int exitCode) {
  const int chipExit = FinishRun(program_, request_, log_, report, exitCode);
  ++(chipExit == 0 ? passed_ : failed_);
  return chipExit;
}

int RunFinisher::Loop(int exitCode) const {
  if (!request_.json) return exitCode;
  return WriteOut(program_, LoopSummaryJson(passed_, failed_, exitCode), exitCode);
}

}  // namespace isp84
