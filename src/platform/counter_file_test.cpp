#include "platform/counter_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <set>
#include <sstream>

#include "testing/scratch_directory.h"

namespace isp84 {
namespace {

using testing::ScratchDirectory;

TEST(CounterFile, TakesTheNumberAndAdvancesPastIt) {
  ScratchDirectory directory;
  directory.Write("serial", "41\n");
  CounterFile counter(directory.File("serial"));
  uint64_t number = 0;
  ASSERT_EQ(counter.Take(number), 0);
  EXPECT_EQ(number, 41U);
  ASSERT_EQ(counter.Advance(), 0);
  EXPECT_EQ(directory.Read("serial"), "42\n");
  ASSERT_EQ(counter.Take(number), 0);
  counter.Release();  // a chip that failed uses none
  EXPECT_EQ(number, 42U);
  EXPECT_EQ(directory.Read("serial"), "42\n");
  EXPECT_EQ(directory.Files().size(), 1U);
}

TEST(CounterFile, RefusesAFileWithoutANumber) {
  ScratchDirectory directory;
  const struct {
    const char* text;
    int error;
  } cases[] = {
      {"", EINVAL}, {"12x\n", EINVAL}, {"-1\n", EINVAL}, {"99999999999999999999\n", EINVAL}};
  for (const auto& each : cases) {
    directory.Write("serial", each.text);
    CounterFile counter(directory.File("serial"));
    uint64_t number = 0;
    EXPECT_EQ(counter.Take(number), each.error) << each.text;
  }
  CounterFile missing(directory.File("none"));
  uint64_t number = 0;
  EXPECT_EQ(missing.Take(number), ENOENT);
}

// Each child takes and advances the counter; the numbers it took go to its pipe.
pid_t StartTaker(const std::string& path, int times, int pipeEnd) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  CounterFile counter(path);
  for (int i = 0; i < times; ++i) {
    uint64_t number = 0;
    if (counter.Take(number) != 0) _exit(1);
    const std::string line = std::to_string(number) + "\n";
    if (write(pipeEnd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(1);
    if (counter.Advance() != 0) _exit(1);
  }
  _exit(0);
}

TEST(CounterFile, RunsAtOnceNeverTakeOneNumberTwice) {
  ScratchDirectory directory;
  directory.Write("serial", "1000\n");
  constexpr int Takers = 3;
  constexpr int Times = 40;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t children[Takers];
  for (pid_t& child : children) child = StartTaker(directory.File("serial"), Times, fds[1]);
  close(fds[1]);
  std::string taken;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) taken.append(buffer, n);
  close(fds[0]);
  for (const pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<uint64_t> numbers;
  std::istringstream lines(taken);
  for (uint64_t number; lines >> number;) EXPECT_TRUE(numbers.insert(number).second) << number;
  EXPECT_EQ(numbers.size(), static_cast<std::size_t>(Takers * Times));
  EXPECT_EQ(*numbers.begin(), 1000U);
  EXPECT_EQ(directory.Read("serial"), std::to_string(1000 + Takers * Times) + "\n");
}

// A disk with no room for the new counter leaves the old one, and no
// temporary file beside it.
TEST(CounterFile, AFullDiskLeavesTheNumberAsItWas) {
  ScratchDirectory directory;
  directory.Write("serial", "7\n");
  const pid_t child = fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit noRoom{0, 0};
    setrlimit(RLIMIT_FSIZE, &noRoom);
    CounterFile counter(directory.File("serial"));
    uint64_t number = 0;
    if (counter.Take(number) != 0) _exit(1);
    _exit(counter.Advance() == EFBIG ? 0 : 2);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(directory.Read("serial"), "7\n");
  EXPECT_EQ(directory.Files().size(), 1U);
}

}  // namespace
}  // namespace isp84
