#include "platform/linux_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/run_end.h"
#include "testing/terminal.h"

namespace isp84 {
namespace {

// Puts a descriptor in place of standard output for the life of the object.
class StdoutSwap {
 public:
  explicit StdoutSwap(int fd) {
    std::fflush(stdout);
    dup2(fd, STDOUT_FILENO);
  }
  ~StdoutSwap() {
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }
  StdoutSwap(const StdoutSwap&) = delete;
  StdoutSwap& operator=(const StdoutSwap&) = delete;

 private:
  int saved_ = dup(STDOUT_FILENO);
};

// Reads until the text ends with the mark, so a missing write fails instead of hanging.
std::string ReadThrough(int fd, char mark) {
  std::string text;
  char buffer[64];
  while (text.empty() || text.back() != mark) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count <= 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

// Writes through a console made while the given descriptor is standard output.
std::string Written(int output, int input) {
  {
    StdoutSwap swap(output);
    LinuxConsole console;
    console.Write("ab");
    console.RestartLine();
    console.WriteLine("c");
    console.Write(".");
  }
  return ReadThrough(input, '.');
}

// A log keeps every progress line, one to a line ending in LF; a terminal
// rewrites it, and ends its lines with CR LF.
TEST(LinuxConsoleTest, RewritesALineOnlyOnATerminal) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  EXPECT_EQ(Written(ends[1], ends[0]), "ab\nc\n.");
  close(ends[0]);
  close(ends[1]);

  const auto terminal = testing::Terminal::Open();
  if (!terminal) GTEST_SKIP() << "no pseudo-terminal here";
  EXPECT_EQ(Written(terminal->secondary(), terminal->primary()), "ab\r\x1b[Kc\r\n.");
}

TEST(LinuxConsoleTest, AFailedWriteEndsTheRunWithTheError) {
  const int readOnly = open("/dev/null", O_RDONLY);
  ASSERT_GE(readOnly, 0);
  std::optional<RunEnd> end;
  ::testing::internal::CaptureStderr();
  {
    StdoutSwap swap(readOnly);
    LinuxConsole console;
    try {
      console.Write("lost");
    } catch (const RunEnd& e) {
      end = e;
    }
  }
  ::testing::internal::GetCapturedStderr();
  close(readOnly);

  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->exitCode, EBADF);
}

}  // namespace
}  // namespace isp84
