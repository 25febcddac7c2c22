// Whole runs on object files as users hand them over: the same words in
// records of any length, written in any of the ways Intel HEX allows, are
// programmed alike; anything that is not whole Intel HEX is turned away
// before the chip is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "e2e/session.h"
#include "hexfile/hex_writer.h"

namespace isp84::testing {
namespace {

struct Block {
  uint16_t wordAddress;
  std::vector<uint16_t> words;
};

// Words in every memory of the chip; more program words than the longest
// record holds.
std::vector<Block> Blocks() {
  std::vector<uint16_t> program(200);
  for (std::size_t i = 0; i < program.size(); ++i) {
    program[i] = static_cast<uint16_t>((i * 0x0123 + 5) & 0x3FFF);
  }
  return {{0x0000, program},
          {0x2000, {0x0001, 0x0002, 0x0003, 0x0004}},
          {0x2007, {0x3FF1}},
          {0x2100, {0x0011, 0x0022, 0x0033, 0x0044, 0x0055, 0x0066}}};
}

std::string FileOf(const std::vector<Block>& blocks, std::size_t recordBytes) {
  std::string text;
  for (const Block& block : blocks) AppendWords(text, block.wordAddress, block.words, recordBytes);
  AppendEndRecord(text);
  return text;
}

std::string TestFile(std::size_t recordBytes) {
  return FileOf(Blocks(), recordBytes);
}

// The chip every run starts with: one word that no file here names, so a run
// that goes wrong shows.
ChipContents Before() {
  ChipContents chip;
  chip.program[0x3FF] = 0x0001;
  return chip;
}

ChipContents ProgrammedWithTestFile() {
  ChipContents chip = Before();
  for (const Block& block : Blocks()) {
    for (std::size_t i = 0; i < block.words.size(); ++i) {
      SetCell(chip, *ChipCellAt(Pic16c84, block.wordAddress + static_cast<int32_t>(i)),
              block.words[i]);
    }
  }
  return chip;
}

std::string TestFileChecksum() {
  const std::vector<uint16_t> program = Blocks().front().words;
  unsigned sum = 0;
  for (const uint16_t word : program) sum += word;
  char text[8];
  std::snprintf(text, sizeof text, "%04X", sum & 0xFFFF);
  return text;
}

// The test file with its second line changed.
std::string WithSecondLine(const std::function<void(std::string&)>& change) {
  const std::string text = TestFile(16);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  change(lines[1]);
  return HexLines(lines);
}

struct FileCase {
  const char* name;
  std::string contents;
  bool good;
};

void PrintTo(const FileCase& c, std::ostream* out) {
  *out << c.name;
}

const std::string SRecords =
    "S0030000FC\r\n"
    "S10700000528831632\r\n"
    "S9030000FC\r\n";

const std::string Listing =
    "gpasm-1.5.2 #1325 (Jan  8 2023) blink.asm  1-7-1998  16:45:00   PAGE  1\r\n"
    "\r\n"
    "LOC    OBJECT CODE    LINE  SOURCE TEXT\r\n"
    "  VALUE\r\n"
    "\r\n"
    "                      00001         list p=16c84\r\n"
    "0000   2805           00002         goto start\r\n"
    "0005   1683           00003 start:  bsf 3, 5\r\n";

std::vector<FileCase> FileCases() {
  std::string lowerCase = TestFile(16);
  std::ranges::transform(lowerCase, lowerCase.begin(),
                         [](char c) { return static_cast<char>(std::tolower(c)); });
  std::string textAfterTheChecksum = TestFile(16);
  for (std::size_t at = 0; (at = textAfterTheChecksum.find("\r\n", at)) != std::string::npos;
       at += 9) {
    textAfterTheChecksum.insert(at, " ; note");
  }
  std::string lfLineEnds = TestFile(16);
  std::erase(lfLineEnds, '\r');
  const std::vector<Block> blocks = Blocks();
  const std::string catJoined = FileOf({blocks.begin(), blocks.begin() + 2}, 16) +
                                FileOf({blocks.begin() + 2, blocks.end()}, 32);

  return {
      {"Records16", TestFile(16), true},
      {"Records32", TestFile(32), true},
      {"Records64", TestFile(64), true},
      {"Records254", TestFile(254), true},
      {"TextAfterTheChecksum", textAfterTheChecksum, true},
      {"LowerCaseDigits", lowerCase, true},
      {"LfLineEnds", lfLineEnds, true},
      // Files joined with cat: the first file's end record ends nothing.
      {"CatJoinedFiles", catJoined, true},
      {"CutShort", WithSecondLine([](std::string& line) { line.resize(line.size() - 6); }), false},
      {"CutInTheChecksum", WithSecondLine([](std::string& line) { line.pop_back(); }), false},
      {"WrongRecordChecksum",
       WithSecondLine([](std::string& line) { line[10] = line[10] == '0' ? '1' : '0'; }), false},
      {"NotHexInData", WithSecondLine([](std::string& line) { line[10] = 'G'; }), false},
      {"ColonAlone", TestFile(16) + ":\r\n", false},
      {"OddByteCount", TestFile(16) + ":030000000528FFD1\r\n", false},
      {"LineLongerThanAnyRecord",
       WithSecondLine([](std::string& line) { line += std::string(600, ' '); }), false},
      {"BadRecordAfterTheEndRecord", TestFile(16) + ":020000000528D2\r\n", false},
      {"Empty", "", false},
      {"SRecords", SRecords, false},
      {"Listing", Listing, false},
  };
}

class ObjectFileCase : public ::testing::TestWithParam<FileCase> {};

TEST_P(ObjectFileCase, IsProgrammedWholeOrTurnedAwayBeforeTheChipIsTouched) {
  const SessionResult run = RunSession(GetParam().contents, Before());
  if (GetParam().good) {
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.screen.find("Code Checksum:      " + TestFileChecksum() +
                              "\n"
                              "Programming done:   No errors\n"
                              "Verify done:        No errors\n"),
              std::string::npos)
        << run.screen;
    EXPECT_EQ(run.chip, ProgrammedWithTestFile());
  } else {
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.screen, StartScreen() +
                              "Object file:        TEST.HEX\n"
                              "File Dated:         " +
                              TestFileDateText + "\nBad Hex file, exiting\n");
    EXPECT_EQ(run.chip, Before());
  }
  EXPECT_FALSE(run.fileLeftOpen);
}

INSTANTIATE_TEST_SUITE_P(, ObjectFileCase, ::testing::ValuesIn(FileCases()),
                         [](const auto& each) { return std::string(each.param.name); });

// A name typed with a line end or an escape sequence in it neither splits
// its line nor reaches the terminal as a command.
TEST(ObjectFileName, ShowsItsControlCharactersEscaped) {
  struct Case {
    std::vector<std::string> arguments;
    std::string line;
  };
  for (const Case& c : {
           Case{{"a\nb\x1b[2J"}, "Object file:        A\\nB\\x1b[2J.HEX\n"},
           Case{{"--verify", "x\r.hex"}, "Object file:        X\\r.HEX\n"},
           Case{{"--read", "out\t\a.hex"}, "Output file:        out\\t\\x07.hex\n"},
       }) {
    const SessionResult run = RunIsp84(c.arguments, ExampleFile("blink.hex"), ChipContents{});
    EXPECT_NE(run.screen.find("\n" + c.line), std::string::npos) << run.screen;
  }
}

}  // namespace
}  // namespace isp84::testing
