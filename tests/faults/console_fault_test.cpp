#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "testing/child_process.h"

namespace isp84::testing {
namespace {

struct ConsoleCase {
  const char* name;
  ChildOutput output;
  int error;
};

void PrintTo(const ConsoleCase& c, std::ostream* out) {
  *out << c.name;
}

// isp84-sim on an example, its standard output as the case has it.
ChildEnd RunSimulatorBinary(ChildOutput output) {
  ChildProgram program;
  program.arguments = {ISP84_SIM, ISP84_EXAMPLES_DIR "/blink.hex"};
  program.output = output;
  return RunChild(program);
}

const ConsoleCase ConsoleCases[] = {
    {"StandardOutputClosed", ChildOutput::Closed, EBADF},
    {"PipeWhoseReaderHasGone", ChildOutput::PipeWithoutReader, EPIPE},
};

class ConsoleFault : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleFault, EndsTheRunWithTheErrorReportedOnStandardError) {
  const ConsoleCase& c = GetParam();
  const ChildEnd end = RunSimulatorBinary(c.output);
  EXPECT_EQ(end.exitCode, c.error);
  EXPECT_EQ(end.err, std::string("isp84-sim: cannot write to standard output: ") +
                         std::strerror(c.error) + "\n");
}

INSTANTIATE_TEST_SUITE_P(, ConsoleFault, ::testing::ValuesIn(ConsoleCases),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace isp84::testing
