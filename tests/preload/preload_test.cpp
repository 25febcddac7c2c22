// The real isp84 with the fake /dev/parport0 preloaded (interpose.cpp): a
// whole run on the simulated circuit at the hardware's pace, through the
// program's own ppdev backend and clock, and the line it gives when the port
// cannot be had.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hexfile/chip_image.h"
#include "testing/file_dates.h"
#include "testing/scratch_directory.h"
#include "testing/screen_text.h"

extern char** environ;

namespace isp84 {
namespace {

using testing::ScratchDirectory;

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// The environment of this process for the program, less any preloading of
// its own, with the fake port preloaded and set up by the variables.
std::vector<std::string> ProgramEnvironment(const std::vector<std::string>& variables) {
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string text = *variable;
    if (!text.starts_with("LD_PRELOAD=") && !text.starts_with("ISP84_PRELOAD_")) {
      environment.push_back(text);
    }
  }
  const std::string first = ISP84_PRELOAD_FIRST;
  environment.push_back("LD_PRELOAD=" + (first.empty() ? "" : first + ":") + ISP84_PRELOAD);
  environment.insert(environment.end(), variables.begin(), variables.end());
  return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// A terminal for the program's standard output, raw so that its bytes
// arrive as written; -1 where there is none.
struct Terminal {
  int primary = -1;
  int secondary = -1;
};

Terminal OpenTerminal() {
  Terminal terminal;
  terminal.primary = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  char name[64];
  termios mode{};
  if (terminal.primary < 0 || grantpt(terminal.primary) != 0 || unlockpt(terminal.primary) != 0 ||
      ptsname_r(terminal.primary, name, sizeof name) != 0 ||
      (terminal.secondary = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC)) < 0 ||
      tcgetattr(terminal.secondary, &mode) != 0) {
    for (const int fd : {terminal.primary, terminal.secondary}) {
      if (fd >= 0) close(fd);
    }
    return {};
  }
  cfmakeraw(&mode);
  tcsetattr(terminal.secondary, TCSANOW, &mode);
  return terminal;
}

// Runs isp84 with the arguments in the directory. Its standard output goes
// to the terminal when there is one, else to a file, standard error to a file.
Outcome RunProgram(const ScratchDirectory& directory, std::vector<std::string> arguments,
                   const std::vector<std::string>& variables, Terminal terminal = {}) {
  arguments.insert(arguments.begin(), ISP84_PROGRAM);
  std::vector<std::string> environment = ProgramEnvironment(variables);
  const std::vector<char*> argv = Pointers(arguments);
  const std::vector<char*> envp = Pointers(environment);
  const std::string out = directory.File("stdout");
  const std::string err = directory.File("stderr");
  const std::string here = directory.File(".");
  const pid_t child = fork();
  if (child == 0) {
    const int outFd = terminal.secondary >= 0
                          ? terminal.secondary
                          : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (outFd < 0 || errFd < 0 || dup2(outFd, STDOUT_FILENO) < 0 ||
        dup2(errFd, STDERR_FILENO) < 0 || chdir(here.c_str()) != 0) {
      _exit(126);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  Outcome outcome;
  if (terminal.secondary >= 0) {
    close(terminal.secondary);
    // Until the program's end closes the terminal.
    char buffer[4096];
    for (ssize_t got; (got = read(terminal.primary, buffer, sizeof buffer)) > 0;) {
      outcome.out.append(buffer, static_cast<std::size_t>(got));
    }
    close(terminal.primary);
  }
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    outcome.exitCode = WEXITSTATUS(status);
  }
  if (terminal.secondary < 0) outcome.out = directory.Read("stdout");
  outcome.err = directory.Read("stderr");
  return outcome;
}

// Program memory at 0, 4 and 5 and the configuration word 0x3FF1.
constexpr const char* SmallFile =
    ":020000000528D1\r\n"
    ":040008008316031345\r\n"
    ":02400E00F13F80\r\n"
    ":00000001FF\r\n";

// Real sleeps measure close to nominal, not exactly: a calibration value of
// the right form is replaced by "(measured)".
std::string WithMeasuredCalibration(std::string screen) {
  const std::string label = "\nDelay loop cal:  ";
  const std::size_t start = screen.find(label);
  if (start == std::string::npos) return screen;
  const std::size_t value = start + label.size();
  const std::string text = screen.substr(value, screen.find('\n', value) - value);
  char formatted[16];
  std::snprintf(formatted, sizeof formatted, "%6.1f", std::atof(text.c_str()));
  if (text == formatted) screen.replace(value, text.size(), "(measured)");
  return screen;
}

ChipContents ReadChip(const ScratchDirectory& directory) {
  std::string error;
  const std::optional<ChipContents> chip = ParseChipImage(directory.Read("chip.hex"), error);
  EXPECT_TRUE(chip.has_value()) << error;
  return chip.value_or(ChipContents{});
}

TEST(Isp84WithPreloadedPort, ProgramsVerifiesAndReportsAChipAtTheHardwarePace) {
  const ScratchDirectory directory;
  directory.Write("small.hex", SmallFile);
  ASSERT_TRUE(testing::SetLastWriteDate(directory.File("small.hex"), {1998, 1, 7, 16, 45}));
  ChipContents before;
  before.program[4] = 0x0000;  // to be programmed over
  before.eeprom[3] = 0x42;     // not in the file: it stays
  directory.Write("chip.hex", ChipImageText(before));

  const Terminal terminal = OpenTerminal();
  if (terminal.primary < 0) GTEST_SKIP() << "no pseudo-terminal here";

  const Outcome run = RunProgram(directory, {"small"},
                                 {"ISP84_PRELOAD_CHIP=" + directory.File("chip.hex")}, terminal);

  EXPECT_EQ(run.exitCode, 0);
  // The fake port reports any breach of the ppdev rules here.
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(WithMeasuredCalibration(testing::ScreenText(run.out)),
            "\n"
            "isp84 " ISP84_VERSION
            " - PIC16C84 in-system programmer\n"
            "Programs a PIC16C84 in its own circuit through the parallel port\n"
            "\n"
            "Delay loop cal:  (measured)\n"
            "Object file:        SMALL.HEX\n"
            "File Dated:         07/01/98 @ 16:45\n"
            "Code Checksum:      518B\n"
            "Programming done:   No errors\n"
            "Verify done:        No errors\n"
            "Config word:        11\n"
            "Hex ID nibbles:     FFFF\n"
            "Code Protection:    OFF\n"
            "Power-up timer:     OFF\n"
            "Watchdog timer:     OFF\n"
            "Oscillator type:    XT\n"
            "\n");
  // Each word's progress line, cleared and overwritten by the next.
  for (const char* line :
       {"\r\x1b[KProgram memory Addr: 0000 := 2805*", "\r\x1b[KProgram memory Addr: 0004 := 1683*",
        "\r\x1b[KConfig Word Addr: 2007 := 3FF1*"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line;
  }
  ChipContents after = before;
  after.program[0] = 0x2805;
  after.program[4] = 0x1683;
  after.program[5] = 0x1303;
  after.config = 0x11;
  EXPECT_EQ(ReadChip(directory), after);
}

struct FailureCase {
  const char* failures;  // as ISP84_PRELOAD_FAIL gives them
  const char* line;
};

TEST(Isp84WithPreloadedPort, APortThatCannotBeHadEndsTheRunAtOnceWithOneLine) {
  const FailureCase cases[] = {
      {"open:EACCES",
       "isp84: no permission for /dev/parport0: add yourself to the lp group and log in again\n"},
      {"claim:EBUSY",
       "isp84: /dev/parport0 is busy: another program or driver (such as lp) holds the port\n"},
      {"open:ENOENT,ioperm:EPERM",
#if defined(__x86_64__) || defined(__i386__)
       "isp84: no parallel port: /dev/parport0 is missing, and direct I/O at 0x378 was refused: "
       "it needs CAP_SYS_RAWIO (run as root)\n"
#else
       "isp84: no parallel port: /dev/parport0 is missing, and direct I/O at 0x378 is not "
       "available on this processor\n"
#endif
      },
  };
  for (const FailureCase& c : cases) {
    const ScratchDirectory directory;
    const Outcome run =
        RunProgram(directory, {"small.hex"}, {std::string("ISP84_PRELOAD_FAIL=") + c.failures});
    EXPECT_EQ(run.exitCode, 1) << c.failures;
    EXPECT_EQ(run.out, "") << c.failures;
    EXPECT_EQ(run.err, c.line) << c.failures;
  }
}

}  // namespace
}  // namespace isp84
