#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "chip/circuit_lines.h"
#include "e2e/session.h"
#include "platform/io_failure.h"
#include "platform/run_end.h"
#include "run/isp84_command_line.h"
#include "run/run.h"
#include "testing/child_process.h"
#include "testing/memory_file_writer.h"
#include "testing/memory_object_file.h"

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
    {"DiskFull", ChildOutput::Full, ENOSPC},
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

// The help and the version are answers too: one that cannot be written is
// no success. (A pipe without a reader ends them by SIGPIPE.)
TEST(AnswerThatCannotBeWritten, EndsWithTheErrorsNumber) {
  for (const ConsoleCase& c : {ConsoleCases[0], ConsoleCases[2]}) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{ISP84, "--help"},
                                                      {ISP84, "--version"},
                                                      {ISP84_SIM, "--help"},
                                                      {ISP84_SIM, "--version"}}) {
      ChildProgram program;
      program.arguments = arguments;
      program.output = c.output;
      const ChildEnd end = RunChild(program);
      EXPECT_EQ(end.exitCode, c.error) << c.name << ": " << arguments[0] << " " << arguments[1];
      EXPECT_TRUE(end.err.ends_with(
          ": cannot write to standard output: " + std::string(std::strerror(c.error)) + "\n"))
          << end.err;
    }
  }
}

// A console whose writes fail, as a closed pipe's do, once the text so far
// holds the mark.
class FailingConsole final : public Console {
 public:
  explicit FailingConsole(std::string mark) : mark_(std::move(mark)) {}
  void ClearToEndOfLine() override {}

 protected:
  void Put(std::string_view text) override {
    written_ += text;
    if (written_.find(mark_) != std::string::npos) throw RunEnd{EPIPE};
  }

 private:
  std::string mark_;
  std::string written_;
};

// The object file, gone when a pass opens it again: reopen 1 is the
// programming pass's, 2 the verify pass's; 0, never.
class VanishingObjectFile final : public MemoryObjectFile {
 public:
  VanishingObjectFile(const std::string& text, int goneAtReopen)
      : MemoryObjectFile(text), goneAtReopen_(goneAtReopen) {}
  bool Reopen() override {
    if (++reopens_ == goneAtReopen_) FailIo("cannot reopen the object file", ENOENT);
    return MemoryObjectFile::Reopen();
  }

 private:
  int goneAtReopen_;
  int reopens_ = 0;
};

struct MidRunCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* mark;  // the console fails once it has written this; empty: it never does
  int goneAtReopen;  // the object file's reopen that fails; 0: none
  int error;
};

void PrintTo(const MidRunCase& c, std::ostream* out) {
  *out << c.name;
}

const MidRunCase MidRunCases[] = {
    {"ConsoleInTheProgrammingPass", {"blink"}, "Program memory Addr: 0005", 0, EPIPE},
    {"ConsoleInTheVerifyPass", {"--verify", "blink"}, "Verifying", 0, EPIPE},
    {"ConsoleInARead", {"--read", "read.hex"}, "Reading Program memory Addr: 005C", 0, EPIPE},
    {"ConsoleInAnErase", {"--erase"}, "Erasing the chip..", 0, EPIPE},
    {"ObjectFileGoneBeforeTheVerifyPass", {"blink"}, "", 2, ENOENT},
};

class FailureMidRun : public ::testing::TestWithParam<MidRunCase> {};

// A chip with a word in it, which an erase has to take.
ChipContents Written() {
  ChipContents chip;
  chip.program[0] = 0x2805;
  return chip;
}

// As after a signal or a stopped oscillator: the programming voltage off,
// the chip running, whatever the run was doing.
TEST_P(FailureMidRun, LeavesTheChipRunningAndEndsWithTheErrorsNumber) {
  const MidRunCase& c = GetParam();
  const Isp84CommandLine line = ParseIsp84CommandLine(c.arguments);
  ASSERT_EQ(line.action, CommandLine::Action::Run) << line.error;
  FailingConsole console(*c.mark != '\0' ? c.mark : "never written");
  VanishingObjectFile file(ExampleFile("blink.hex"), c.goneAtReopen);
  MemoryFileWriter files;

  ::testing::internal::CaptureStderr();
  const SessionResult run = RunOnCircuit(
      [&](const Platform& platform) {
        const Platform failing{platform.port,  platform.clock,      platform.stop,
                               console,        platform.objectFile, platform.files,
                               platform.state, platform.portName};
        return RunProgrammer(failing, line.request);
      },
      file, files, Written(), {});
  ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(run.exitCode, c.error);
  EXPECT_EQ(run.lastData, RunValue);
}

INSTANTIATE_TEST_SUITE_P(, FailureMidRun, ::testing::ValuesIn(MidRunCases),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace isp84::testing
