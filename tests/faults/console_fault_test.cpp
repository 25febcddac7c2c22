#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace isp84::testing {
namespace {

enum class Output { Closed, PipeWithoutReader };

struct ConsoleCase {
  const char* name;
  Output output;
  int error;
};

void PrintTo(const ConsoleCase& c, std::ostream* out) {
  *out << c.name;
}

struct ProgramEnd {
  int exitCode = -1;
  std::string standardError;
};

std::string ReadAll(int fd) {
  std::string text;
  char buffer[256];
  for (ssize_t count; (count = read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

// isp84-sim on an example, its standard output as the case has it.
ProgramEnd RunSimulatorBinary(Output output) {
  int errors[2];
  int out[2];
  if (pipe2(errors, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
  if (output == Output::Closed) {
    posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  }
  close(out[0]);  // no one will ever read what the program writes

  std::string program = ISP84_SIM;
  std::string file = ISP84_EXAMPLES_DIR "/blink.hex";
  char* arguments[] = {program.data(), file.data(), nullptr};
  pid_t child = -1;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(errors[1]);
  ProgramEnd end;
  end.standardError = ReadAll(errors[0]);
  close(errors[0]);
  int status = 0;
  if (spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    end.exitCode = WEXITSTATUS(status);
  }
  return end;
}

const ConsoleCase ConsoleCases[] = {
    {"StandardOutputClosed", Output::Closed, EBADF},
    {"PipeWhoseReaderHasGone", Output::PipeWithoutReader, EPIPE},
};

class ConsoleFault : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleFault, EndsTheRunWithTheErrorReportedOnStandardError) {
  const ConsoleCase& c = GetParam();
  const ProgramEnd end = RunSimulatorBinary(c.output);
  EXPECT_EQ(end.exitCode, c.error);
  EXPECT_EQ(end.standardError, std::string("isp84-sim: cannot write to standard output: ") +
                                   std::strerror(c.error) + "\n");
}

INSTANTIATE_TEST_SUITE_P(, ConsoleFault, ::testing::ValuesIn(ConsoleCases),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace isp84::testing
