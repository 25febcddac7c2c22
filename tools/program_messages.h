#pragma once

#include <string>
#include <string_view>

#include "cli/command_line.h"

namespace isp84 {

// The exit code of a command line that will not do, and of a simulated
// circuit that cannot be set up as asked.
inline constexpr int BadUsage = 2;

// Answers a command line that asks for no run: the help or program's
// version on standard output (exit code 0, or the error's number when the
// write fails), or what was wrong and where the help is, on standard error
// (BadUsage). Returns the exit code.
int AnswerCommandLine(std::string_view program, CommandLine::Action action,
                      const std::string& error, const std::string& help);

// Reports a failure outside a run as one line on standard error,
// "program: problem", its control characters escaped. Returns exitCode.
int Report(std::string_view program, const std::string& problem, int exitCode);

}  // namespace isp84
