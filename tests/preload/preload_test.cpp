// The real isp84 with the fake /dev/parport0 preloaded (interpose.cpp): a
// whole run on the simulated circuit at the hardware's pace, through the
// program's own ppdev backend and clock, and the line it gives when the port
// cannot be had.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "hexfile/chip_image.h"
#include "testing/child_process.h"
#include "testing/file_dates.h"
#include "testing/scratch_directory.h"
#include "testing/screen_text.h"

namespace isp84 {
namespace {

using testing::ScratchDirectory;

// The environment of this process for the program, less any preloading of
// its own, with the fake port preloaded and set up by the variables.
std::vector<std::string> ProgramEnvironment(const std::vector<std::string>& variables) {
  std::vector<std::string> environment = testing::CurrentEnvironment();
  std::erase_if(environment, [](const std::string& text) {
    return text.starts_with("LD_PRELOAD=") || text.starts_with("ISP84_PRELOAD_") ||
           text.starts_with("XDG_CONFIG_HOME=");
  });
  const std::string first = ISP84_PRELOAD_FIRST;
  environment.push_back("LD_PRELOAD=" + (first.empty() ? "" : first + ":") + ISP84_PRELOAD);
  environment.insert(environment.end(), variables.begin(), variables.end());
  return environment;
}

// isp84 with the arguments, run in the directory, whose config/ folder
// stands for the user's settings.
testing::ChildProgram Isp84(const ScratchDirectory& directory, std::vector<std::string> arguments,
                            std::vector<std::string> variables) {
  arguments.insert(arguments.begin(), ISP84_PROGRAM);
  variables.push_back("XDG_CONFIG_HOME=" + directory.File("config"));
  return {arguments, ProgramEnvironment(variables), directory.File(".")};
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
  const std::optional<ChipContents> chip =
      ParseChipImage(Pic16c84, directory.Read("chip.hex"), error);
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

  std::optional<testing::Terminal> terminal = testing::Terminal::Open();
  if (!terminal) GTEST_SKIP() << "no pseudo-terminal here";

  const testing::ChildEnd run = testing::RunChild(
      Isp84(directory, {"small"}, {"ISP84_PRELOAD_CHIP=" + directory.File("chip.hex")}),
      std::move(*terminal));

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

// The direct I/O the stand-in refuses with EPERM, as this processor takes it.
#if defined(__x86_64__) || defined(__i386__)
constexpr const char* RefusedDirectIo = "was refused: it needs CAP_SYS_RAWIO (run as root)";
#else
constexpr const char* RefusedDirectIo = "is not available on this processor";
#endif

// Write 358 ends the command that begins the programming cycle of the word
// at 0000, the first one: from there on SIGINT comes every millisecond, in
// the cycle's wait, in the shutdown and after it. The wait runs its whole
// time, its "*" shows, then the chip leaves programming mode and runs. A
// log's lines end in LF alone.
TEST(Isp84WithPreloadedPort, SignalsLetTheCycleUnderWayEndThenLeaveTheChipRunning) {
  const ScratchDirectory directory;
  directory.Write("small.hex", SmallFile);

  const testing::ChildEnd run = testing::RunChild(
      Isp84(directory, {"small"},
            {"ISP84_PRELOAD_CHIP=" + directory.File("chip.hex"), "ISP84_PRELOAD_SIGNAL=INT@358",
             "ISP84_PRELOAD_LAST_DATA=" + directory.File("last-data")}));

  EXPECT_EQ(run.exitCode, 130);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(
      run.out.ends_with("\nProgram memory Addr: 0000 := 2805*\nInterrupted, chip left running.\n"))
      << run.out;
  EXPECT_EQ(directory.Read("last-data"), "E4\n");
  ChipContents programmed;
  programmed.program[0] = 0x2805;
  EXPECT_EQ(ReadChip(directory), programmed);
}

struct FailureCase {
  std::vector<std::string> arguments;  // before the file
  std::vector<std::string> variables;  // the stand-in's settings
  std::string line;
};

TEST(Isp84WithPreloadedPort, APortThatCannotBeHadEndsTheRunAtOnceWithOneLine) {
  const std::string busy =
      " is busy: another program or driver holds the port; if it is the printer driver lp, "
      "unload it (sudo rmmod lp) or unbind it from the port\n";
  const std::string permission =
      ": add yourself to its group, usually lp (sudo usermod -aG lp $USER), and log in again\n";
  const std::string parport1 = "ISP84_PRELOAD_DEVICE=/dev/parport1";
  const FailureCase cases[] = {
      {{},
       {"ISP84_PRELOAD_FAIL=open:EACCES"},
       "isp84: no permission to open /dev/parport0" + permission},
      {{}, {"ISP84_PRELOAD_FAIL=claim:EBUSY"}, "isp84: /dev/parport0" + busy},
      {{},
       {"ISP84_PRELOAD_FAIL=open:ENOENT,ioperm:EPERM"},
       "isp84: no parallel port: /dev/parport0 is missing (is the ppdev module loaded? sudo "
       "modprobe ppdev), and direct I/O at 0x378 " +
           std::string(RefusedDirectIo) + "\n"},
      {{"-P", "/dev/parport1"},
       {parport1, "ISP84_PRELOAD_FAIL=exclusive:EBUSY"},
       "isp84: /dev/parport1" + busy},
      {{"--port=/dev/parport1"},
       {parport1, "ISP84_PRELOAD_FAIL=open:EPERM"},
       "isp84: no permission to open /dev/parport1" + permission},
      // A device named is the only one tried: no direct I/O where it is missing.
      {{"-P", "/dev/parport1"},
       {parport1, "ISP84_PRELOAD_FAIL=open:ENOENT"},
       "isp84: no parallel port at /dev/parport1: " + std::string(std::strerror(ENOENT)) +
           "; is the ppdev module loaded (sudo modprobe ppdev), and is the path right?\n"},
      // An I/O base is the only one tried, and a malformed one nothing at all:
      // opening the device would fail otherwise.
      {{"-P", "0x278"},
       {"ISP84_PRELOAD_FAIL=open:EIO,ioperm:EPERM"},
       "isp84: direct I/O at 0x278 " + std::string(RefusedDirectIo) + "\n"},
      {{"-P", "0x27g"},
       {"ISP84_PRELOAD_FAIL=open:EIO"},
       "isp84: bad port '0x27g': an I/O base is hexadecimal digits after 0x, such as 0x378\n"},
  };
  for (const FailureCase& c : cases) {
    const ScratchDirectory directory;
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("small.hex");
    const testing::ChildEnd run = testing::RunChild(Isp84(directory, arguments, c.variables));
    const std::string label =
        (c.arguments.empty() ? "" : c.arguments.back() + " ") + c.variables.back();
    EXPECT_EQ(run.exitCode, 1) << label;
    EXPECT_EQ(run.out, "") << label;
    EXPECT_EQ(run.err, c.line) << label;
  }
}

// The port and the VDD switch from the command line or the user's settings
// file, each shown with where it came from.
TEST(Isp84WithPreloadedPort, TheCheckNamesThePortOpenedAndWhereEachSettingCameFrom) {
  const struct {
    std::vector<std::string> arguments;
    const char* settings;  // null: no settings file
    const char* lines;
  } cases[] = {
      {{"--check", "-P", "/dev/parport1"},
       nullptr,
       "\nPort:               /dev/parport1 (ppdev), from the command line\n"
       "VDD switch:         none, the default\n"},
      {{"--check"},
       "port = /dev/parport1\nvdd-switch = yes\n",
       "\nPort:               /dev/parport1 (ppdev), from CONF:1\n"
       "VDD switch:         on D6, from CONF:2\n"},
      {{"--check", "--no-vdd-switch"},
       "port = /dev/parport1\nvdd-switch = yes\n",
       "\nPort:               /dev/parport1 (ppdev), from CONF:1\n"
       "VDD switch:         none, from the command line\n"},
  };
  for (const auto& c : cases) {
    const ScratchDirectory directory;
    const std::string conf = directory.File("config") + "/isp84/isp84.conf";
    if (c.settings != nullptr) {
      std::filesystem::create_directories(directory.File("config") + "/isp84");
      directory.Write("config/isp84/isp84.conf", c.settings);
    }
    const testing::ChildEnd run =
        testing::RunChild(Isp84(directory, c.arguments, {"ISP84_PRELOAD_DEVICE=/dev/parport1"}));
    std::string lines = c.lines;
    for (std::size_t at; (at = lines.find("CONF")) != std::string::npos;)
      lines.replace(at, 4, conf);
    EXPECT_NE(run.out.find(lines), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
  }
}

TEST(Isp84WithPreloadedPort, ASettingsFileThatWillNotDoEndsTheProgramBeforeThePort) {
  const ScratchDirectory directory;
  std::filesystem::create_directories(directory.File("config") + "/isp84");
  directory.Write("config/isp84/isp84.conf", "vdd-switch = sometimes\n");
  const testing::ChildEnd run = testing::RunChild(Isp84(directory, {"--check"}, {}));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "isp84: " + directory.File("config") +
                         "/isp84/isp84.conf:1: vdd-switch takes yes or no, got 'sometimes'\n");
  // Help is given whatever the settings file holds.
  EXPECT_EQ(testing::RunChild(Isp84(directory, {"--help"}, {})).exitCode, 0);
}

}  // namespace
}  // namespace isp84
