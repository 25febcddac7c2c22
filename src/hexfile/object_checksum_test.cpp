#include "hexfile/object_checksum.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "testing/memory_object_file.h"

namespace isp84 {
namespace {

std::string Joined(const std::vector<std::string>& lines, const std::string& lineEnd) {
  std::string text;
  for (const std::string& line : lines) text += line + lineEnd;
  return text;
}

const std::vector<std::string> ExampleLines = {
    "; example", ":020000000528D1", "", ":040008008316031345", ":02400E00F13F80", ":00000001FF",
};

struct ChecksumCase {
  const char* name;
  std::string contents;
  int32_t checksum;
};

void PrintTo(const ChecksumCase& c, std::ostream* out) {
  *out << c.name;
}

class ObjectChecksumTest : public ::testing::TestWithParam<ChecksumCase> {};

TEST_P(ObjectChecksumTest, SumsTheWordsBelowByteAddress2048) {
  testing::MemoryObjectFile file(GetParam().contents);
  file.Open({"X.HEX"});
  ObjectFileReader reader(file);
  EXPECT_EQ(ObjectChecksum(reader, Pic16c84), GetParam().checksum);
}

INSTANTIATE_TEST_SUITE_P(
    , ObjectChecksumTest,
    ::testing::Values(
        ChecksumCase{"ExampleCrLf", Joined(ExampleLines, "\r\n"), 0x518B},
        ChecksumCase{"ExampleLf", Joined(ExampleLines, "\n"), 0x518B},
        ChecksumCase{"ExampleCr", Joined(ExampleLines, "\r"), 0x518B},
        ChecksumCase{"Empty", "", -1},
        ChecksumCase{"EndRecordAlone", "; nothing here\r\n:00000001FF\r\n", 0},
        ChecksumCase{"NoRecord", "; nothing here\r\n", -1},
        ChecksumCase{"SixteenBitWrap", ":04000000FFFF0200FC\r\n", 0x0001},
        ChecksumCase{"EveryOccurrence", ":020000000528D1\r\n:020000000528D1\r\n", 0x500A},
        ChecksumCase{"StraddlingByte2048", ":0807FC00FF3FFF3F0100020076\r\n", 0x8001},
        ChecksumCase{"ByteAddressStepsByOne", ":0407FF0001000200F3\r\n", 0x0001},
        ChecksumCase{"LinesAfterTheEndRecord", ":00000001FF  \r\n:020000000528D1\r\n", 0x2805},
        ChecksumCase{"OtherTypesGiveNoWords", ":02000005FFFFFB\r\n", 0},
        ChecksumCase{"LinearBaseLeavesProgramMemory",
                     ":020000040001F9\r\n:020000000528D1\r\n:020000040000FA\r\n:02000000010"
                     "0FD\r\n",
                     0x0001},
        ChecksumCase{"CtrlZHidesABadLine", ":020000000528D1\r\n\x1a:0G0000000528D1\r\n", 0x2805},
        ChecksumCase{"ThirtySixDataBytesAreUsed",
                     ":24000000" + std::string(68, '0') + "0100" + "DB\r\n", 0x0001},
        ChecksumCase{"TrailingCharactersPastEighty",
                     ":020000000528D1" + std::string(80, ' ') + "\r\n", 0x2805},
        ChecksumCase{"LineLongerThanAnyRecord", ":020000000528D1" + std::string(507, ' ') + "\r\n",
                     -1},
        ChecksumCase{"OddByteCount", ":020000000528D1\r\n:030000000528FFD1\r\n", -1},
        ChecksumCase{"BadAddressInAShortLine", ":0200 000052\r\n", -1},
        ChecksumCase{"BadRecordBeforeGoodOnes", ":02000000052XD1\r\n:020000000528D1\r\n", -1}),
    [](const auto& each) { return std::string(each.param.name); });

// The checksum sums the part's whole program memory; the figure of a part
// of 1K words or fewer stays the first 1K words'.
TEST(ObjectChecksumOnAPart, SumsItsWholeProgramMemory) {
  struct Case {
    const char* name;
    std::string lines;
    const Part* part;
    int32_t checksum;
  };
  const std::string at500 = ":020000000528D1\r\n:020A00003412AE\r\n";
  const std::string at1800 = ":020000000528D1\r\n:02300000341288\r\n";
  const std::string straddling4096 = ":080FFC00FF3FFF3F010002006E\r\n";
  for (const Case& c : {
           Case{"0500 on a PIC16F628A", at500, &Pic16f628a, 0x3A39},
           Case{"0500 on a PIC16C84", at500, &Pic16c84, 0x2805},
           Case{"0500 on a PIC16F83", at500, &Pic16f83, 0x2805},
           Case{"1800 on a PIC16F877A", at1800, &Pic16f877a, 0x3A39},
           Case{"1800 on a PIC16F648A", at1800, &Pic16f648a, 0x2805},
           Case{"a record straddling 4096 on a PIC16F628A", straddling4096, &Pic16f628a, 0x8001},
       }) {
    testing::MemoryObjectFile file(c.lines);
    file.Open({"X.HEX"});
    ObjectFileReader reader(file);
    EXPECT_EQ(ObjectChecksum(reader, *c.part), c.checksum) << c.name;
  }
}

TEST(ObjectChecksumOnAPart, IsTheSameOnEveryPartWithoutWordsFrom0400) {
  struct Case {
    std::string lines;
    std::optional<int32_t> checksum;
  };
  for (const Case& c : {Case{":020000000528D1\r\n:020800003412B0\r\n", std::nullopt},
                        Case{":020000000528D1\r\n:0207FE003412B3\r\n", 0x3A39},
                        Case{":020000000528D1\r\n:02400E00F13F80\r\n", 0x2805}}) {
    testing::MemoryObjectFile file(c.lines);
    file.Open({"X.HEX"});
    ObjectFileReader reader(file);
    EXPECT_EQ(SummariseObjectFile(reader).ChecksumOnEveryPart(), c.checksum) << c.lines;
  }
}

struct SummaryCase {
  const char* name;
  std::vector<std::string> lines;
  int64_t lastProgramSpaceWord;
  std::set<int32_t> configWords;
};

void PrintTo(const SummaryCase& c, std::ostream* out) {
  *out << c.name;
}

class ObjectFileSummaryTest : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(ObjectFileSummaryTest, NotesTheLastProgramSpaceWordAndEveryConfigWord) {
  testing::MemoryObjectFile file(Joined(GetParam().lines, "\r\n"));
  file.Open({"X.HEX"});
  ObjectFileReader reader(file);
  const ObjectFileSummary summary = SummariseObjectFile(reader);
  EXPECT_EQ(summary.lastProgramSpaceWord, GetParam().lastProgramSpaceWord);
  EXPECT_EQ(summary.configWords, GetParam().configWords);
}

INSTANTIATE_TEST_SUITE_P(
    , ObjectFileSummaryTest,
    ::testing::Values(SummaryCase{"Example", ExampleLines, 0x0005, {0x3FF1}},
                      SummaryCase{"OneKWordsAndTwoConfigWords",
                                  {":0207FE003412B3", ":020000000528D1", ":02400E00713F00",
                                   ":02400E00FF3F72", ":02400E00713F00", ":024200001900A3"},
                                  0x03FF,
                                  {0x3F71, 0x3FFF}},
                      // A record that runs into the configuration space: its first word is
                      // the last in the program space.
                      SummaryCase{
                          "StraddlingTheConfigurationSpace", {":043FFE0001000200BC"}, 0x1FFF, {}},
                      SummaryCase{"ConfigurationSpaceOnly", {":02400E00713F00"}, -1, {0x3F71}}),
    [](const auto& each) { return std::string(each.param.name); });

TEST(BadObjectFileSummary, NotesNothing) {
  testing::MemoryObjectFile file(":020000000528D1\r\n:02400E00713F01\r\n");
  file.Open({"X.HEX"});
  ObjectFileReader reader(file);
  const ObjectFileSummary summary = SummariseObjectFile(reader);
  EXPECT_TRUE(summary.Bad());
  EXPECT_EQ(summary.lastProgramSpaceWord, -1);
}

TEST(ObjectChecksumStopTest, ReadsNoLineAfterABadRecord) {
  testing::MemoryObjectFile file(
      ":020000000528D1\r\n:0X0000000528D1\r\nafter\r\n:020000000528D1\r\n");
  file.Open({"X.HEX"});
  ObjectFileReader reader(file);

  EXPECT_EQ(ObjectChecksum(reader, Pic16c84), -1);
  EXPECT_EQ(reader.ReadLine(), "after");
}

}  // namespace
}  // namespace isp84
