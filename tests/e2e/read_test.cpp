#include <gtest/gtest.h>

#include "e2e/read_session.h"

namespace isp84::testing {
namespace {

const std::string RefusalLine = "Output file already exists, use --force to replace it, exiting.\n";
const std::string NotRegularLine =
    "Output file is not a regular file, it will not be replaced, exiting.\n";

std::string OutputScreen() {
  return StartScreen() + "Output file:        " + ReadFile + "\n";
}

// A blank chip cannot be told from an empty socket: the image is written,
// and the exit code says that nothing answered.
TEST(Read, BlankChipGivesTheBlankImage) {
  MemoryFileWriter files;
  const SessionResult run = RunReadSession(files);
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.screen,
            OutputScreen() +
                "Code Checksum:      FC00\n"
                "Blank words:        1024 of 1024\n"
                "Config word:        1F\n"
                "Hex ID nibbles:     FFFF\n"
                "Code Protection:    OFF\n"
                "Power-up timer:     ON\n"
                "Watchdog timer:     ON\n"
                "Oscillator type:    RC\n"
                "\n"
                "Output file written.\n"
                "Every cell reads blank and no device ID answered.\n"
                "Without a write, a blank chip cannot be told from an empty socket, a\n"
                "missing Vpp or an open data line: check that the chip sits in its socket\n"
                "and that MCLR rises to 12-14 V, then program a file and verify it.\n"
                "A chip set to run with MCLR off reads so too: only a circuit with the\n"
                "VDD switch reaches it (--vdd-switch), Vpp first.\n");
  EXPECT_EQ(files.files.at(ReadFile), ChipImageText(ChipContents{}));
  // The progress line passes the first and last cell of each region, and no other address.
  for (const char* line : {"Reading Program memory Addr: 0000", "Reading Program memory Addr: 03FF",
                           "Reading ID location Addr: 2000", "Reading ID location Addr: 2003",
                           "Reading Config Word Addr: 2007", "Reading EE Data memory Addr: 2100",
                           "Reading EE Data memory Addr: 213F"}) {
    EXPECT_NE(run.raw.find(std::string("\r\x1b[K") + line), std::string::npos) << line;
  }
  for (const char* address : {"Addr: 0400", "Addr: 2004", "Addr: 2006", "Addr: 2008"}) {
    EXPECT_EQ(run.raw.find(address), std::string::npos) << address;
  }
  EXPECT_EQ(run.chip, ChipContents{});
}

TEST(Read, FullChipReadsBackAsTheFileThatProgrammedIt) {
  // No program word blank, so the file's checksum covers the same words as the chip's.
  ChipContents chip;
  for (std::size_t i = 0; i < chip.program.size(); ++i) {
    chip.program[i] = static_cast<uint16_t>(i);
  }
  chip.ids = {0x0001, 0x0020, 0x0300, 0x3000};
  chip.config = 0x1D;  // not protected
  std::ranges::fill(chip.eeprom, 0x5A);
  const std::string file = ChipImageText(chip);

  const SessionResult programmed = RunSession(file);
  MemoryFileWriter files;
  const SessionResult read = RunReadSession(files, Overwrite::Refuse, programmed.chip);

  EXPECT_EQ(read.exitCode, 0);
  EXPECT_EQ(files.files.at(ReadFile), file);
  for (const SessionResult* run : {&programmed, &read}) {
    EXPECT_NE(run->screen.find("Code Checksum:      FE00\n"), std::string::npos) << run->screen;
  }
  EXPECT_NE(read.screen.find("Blank words:        0 of 1024\n"), std::string::npos);
}

TEST(Read, AnExistingFileIsReplacedOnlyWithForce) {
  ChipContents chip;
  chip.program[0] = 0x2805;
  struct Case {
    Overwrite overwrite;
    int exitCode;
    const char* lastLine;
    std::string fileAfter;
  };
  for (const Case& c : {Case{Overwrite::Refuse, 1, RefusalLine.c_str(), "old"},
                        Case{Overwrite::Allow, 0, "Output file written.\n", ChipImageText(chip)}}) {
    MemoryFileWriter files;
    files.files[ReadFile] = "old";
    const SessionResult run = RunReadSession(files, c.overwrite, chip);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_TRUE(run.screen.ends_with(c.lastLine)) << run.screen;
    EXPECT_EQ(files.files.at(ReadFile), c.fileAfter);
  }
}

TEST(Read, RefusalComesBeforeTheChipIsRead) {
  MemoryFileWriter files;
  files.files[ReadFile] = "old";
  const SessionResult run = RunReadSession(files);
  EXPECT_EQ(run.screen, OutputScreen() + RefusalLine);
  EXPECT_EQ(run.raw.find("Reading"), std::string::npos);
}

// A device, a FIFO or a link under the name stays, --force or not, and the
// chip is not read.
TEST(Read, OnlyARegularFileIsEverReplaced) {
  for (const Overwrite overwrite : {Overwrite::Refuse, Overwrite::Allow}) {
    MemoryFileWriter files;
    files.others.insert(ReadFile);
    const SessionResult run = RunReadSession(files, overwrite);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.screen, OutputScreen() + NotRegularLine);
    EXPECT_EQ(run.raw.find("Reading"), std::string::npos);
    EXPECT_TRUE(files.files.empty());
  }
}

TEST(Read, AFailedWriteIsReportedAndLeavesNoFile) {
  struct Case {
    std::errc failure;
    std::string lastLine;
  };
  // A file that appears while the chip is read is refused all the same.
  for (const Case& c :
       {Case{std::errc::file_exists, RefusalLine}, Case{std::errc::not_supported, NotRegularLine},
        Case{std::errc::no_space_on_device,
             "Could not write the output file: " +
                 std::make_error_code(std::errc::no_space_on_device).message() + ", exiting.\n"}}) {
    MemoryFileWriter files;
    files.failure = std::make_error_code(c.failure);
    const SessionResult run = RunReadSession(files);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.screen.ends_with("Oscillator type:    RC\n\n" + c.lastLine)) << run.screen;
    EXPECT_TRUE(files.files.empty());
  }
}

TEST(Read, OscillatorStoppingMidReadLeavesNoFile) {
  SimSettings settings;
  settings.oscillator = {OscillatorMode::Kind::Stop, 1800};
  MemoryFileWriter files;
  const SessionResult run = RunReadSession(files, Overwrite::Refuse, std::nullopt, settings);
  EXPECT_EQ(run.exitCode, 1);
  // Stopped while program memory was being read.
  EXPECT_NE(run.raw.find("Reading Program memory Addr: 0"), std::string::npos) << run.screen;
  EXPECT_TRUE(run.screen.ends_with("Hardware Error, 200KHz oscillator stopped\n")) << run.screen;
  EXPECT_TRUE(files.files.empty());
}

TEST(Read, MissingOscillatorEndsTheRunBeforeTheFile) {
  SimSettings settings;
  settings.oscillator.kind = OscillatorMode::Kind::High;
  MemoryFileWriter files;
  const SessionResult run = RunReadSession(files, Overwrite::Refuse, std::nullopt, settings);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.screen, StartScreen() + "Hardware Error, cannot detect 200KHz oscillator\n");
  EXPECT_TRUE(files.files.empty());
}

}  // namespace
}  // namespace isp84::testing
