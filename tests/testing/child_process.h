#pragma once

#include <string>
#include <vector>

#include "testing/terminal.h"

namespace isp84::testing {

// What a program started by a test gets as its standard output.
enum class ChildOutput {
  Kept,               // a pipe, read into ChildEnd::out
  Closed,             // none at all
  PipeWithoutReader,  // a pipe whose reading end is closed before the program starts
  Full,               // /dev/full: every write fails as on a full disk
};

// This process's environment.
std::vector<std::string> CurrentEnvironment();

struct ChildProgram {
  std::vector<std::string> arguments;  // the program first: a path, or a name to find in PATH
  std::vector<std::string> environment = CurrentEnvironment();
  std::string directory = {};  // where it runs; empty: where this process is
  ChildOutput output = ChildOutput::Kept;
};

struct ChildEnd {
  int exitCode = -1;  // -1 when it could not start or did not exit by itself
  std::string out;    // its standard output, when kept
  std::string err;    // its standard error
};

// Runs the program to its end.
ChildEnd RunChild(const ChildProgram& program);
// Starts count copies of the program, all before any is waited for, with
// this process's standard streams, and gives each one's exit code: -1 for
// one that could not start or did not exit by itself.
std::vector<int> RunChildrenAtOnce(std::vector<std::string> arguments, int count);
// The same with the program's standard output on the terminal, read from it
// until the program is done with it.
ChildEnd RunChild(const ChildProgram& program, Terminal terminal);

}  // namespace isp84::testing
