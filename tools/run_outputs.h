#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/append_log.h"
#include "platform/console.h"
#include "platform/counter_file.h"
#include "run/request.h"
#include "run/run_report.h"

namespace isp84 {

// Where a run's text for a person goes: standard output; standard error
// when standard output carries the JSON report; nowhere with --quiet.
std::unique_ptr<Console> HumanConsole(const Request& request);

// --list-parts: the parts as text, or as JSON with --json. Returns the exit
// code: 0, or the error's number when standard output cannot be written.
int ListParts(std::string_view program, const Request& request);

// --log: the log opened before the run, so that a log that cannot be had
// keeps the chip untouched. Null when none is asked for; else null, with
// one line on standard error and the error's number in exitCode, when it
// cannot be opened.
std::unique_ptr<AppendLog> OpenLog(std::string_view program, const Request& request, int& exitCode);

// --serial-file: the counter the serial numbers come from; null when none
// is asked for. Nothing is read or locked until a chip takes a number, but
// a counter that is not there is found before the port is opened: null
// then, with the reason in error and the error's number in exitCode.
std::unique_ptr<CounterFile> OpenCounter(const Request& request, std::string& error, int& exitCode);

// A run that ends before the port is had (a counter or port that cannot be
// used): one line on standard error, then its log line and report, with
// reason. Returns the program's exit code.
int FailBeforeRun(std::string_view program, const Request& request, AppendLog* log,
                  std::string_view reason, const std::string& error, int exitCode);

// After the run: its line in the log, then with --json the report on
// standard output. Returns the program's exit code: the run's, or where
// either cannot be written, after one line on standard error, the error's
// number when the run had succeeded.
int FinishRun(std::string_view program, const Request& request, AppendLog* log, RunReport& report,
              int exitCode);

// FinishRun for each chip's run, counting those that passed and failed for
// --loop's last line. Handed to RunNextChipLoop by reference (std::ref), so
// that the counts stay here.
class RunFinisher {
 public:
  RunFinisher(std::string_view program, const Request& request, AppendLog* log)
      : program_(program), request_(request), log_(log) {}

  int operator()(RunReport& report, int exitCode);
  // --loop's end: with --json the counts as the last line. Returns the exit
  // code, or the error's number when it cannot be written and none failed.
  int Loop(int exitCode) const;

 private:
  std::string_view program_;
  const Request& request_;
  AppendLog* log_;
  int32_t passed_ = 0;
  int32_t failed_ = 0;
};

}  // namespace isp84
