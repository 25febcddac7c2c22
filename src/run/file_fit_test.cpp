#include "run/file_fit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/memory_console.h"
#include "testing/memory_object_file.h"

namespace isp84 {
namespace {

struct FitCase {
  const char* name;
  const Part* part;
  std::vector<std::string> lines;
  std::string line;  // what the check prints
  bool fits;
};

void PrintTo(const FitCase& c, std::ostream* out) {
  *out << c.name;
}

const std::string End = ":00000001FF";
const std::string AtZero = ":020000000528D1";

std::string Another(const std::string& likely) {
  return ": is the file for " + likely + "? Exiting.";
}

class FileFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(FileFit, AFileForAnotherPartIsRefusedAndBlankPaddingLeftOut) {
  const FitCase& c = GetParam();
  std::string text;
  for (const std::string& line : c.lines) text += line + "\r\n";
  testing::MemoryObjectFile file(text + End + "\r\n");
  file.Open({"PROG.HEX"});
  ObjectFileReader reader(file);
  const ObjectFileSummary summary = SummariseObjectFile(reader);
  testing::MemoryConsole console;
  EXPECT_EQ(FileFits(reader, summary, *c.part, console), c.fits);
  EXPECT_EQ(console.screen(), c.line.empty() ? "" : c.line + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    , FileFit,
    ::testing::Values(
        FitCase{"FullF84", &Pic16f84, {":0207FE003412B3", ":02400E00F13F80"}, "", true},
        FitCase{"ProtectedF84a", &Pic16f84a, {AtZero, ":02400E000100AF"}, "", true},
        FitCase{"NoProgramWordsF83", &Pic16f83, {":02400E00FF3F72"}, "", true},
        FitCase{"LastWordF83", &Pic16f83, {":0203FE003412B7"}, "", true},
        FitCase{"OneWordBeyondF83",
                &Pic16f83,
                {":020400003412B4"},
                "Program word at 0200 lies beyond the PIC16F83's program memory (0000-01FF)" +
                    Another("a PIC16F84"),
                false},
        FitCase{"BeyondF84a",
                &Pic16f84a,
                {":020FFE003412AB"},
                "Program word at 07FF lies beyond the PIC16F84A's program memory (0000-03FF)" +
                    Another("a PIC16F628A"),
                false},
        // A PIC16F628A's _LVP_OFF clears bit 7, one of these parts' protection bits.
        FitCase{"LvpOffOnF84a",
                &Pic16f84a,
                {AtZero, ":02400E00503F21"},
                "Config Word 3F50 sets some of the PIC16F84A's protection bits (3FF0) and "
                "clears others" +
                    Another("a PIC16F627A"),
                false},
        FitCase{"OneOfTwoConfigWordsF84",
                &Pic16f84,
                {AtZero, ":02400E00F13F80", ":02400E00E13F90"},
                "Config Word 3FE1 sets some of the PIC16F84's protection bits (3FF0) and "
                "clears others" +
                    Another("a PIC16C84"),
                false},
        // Its unimplemented bits read as 1: such words, and words beyond its
        // map, are skipped by the passes as they always were.
        FitCase{"AnyFileOnThe16c84", &Pic16c84, {":020FFE003412AB", ":02400E00503F21"}, "", true},
        FitCase{"At0400On627a",
                &Pic16f627a,
                {AtZero, ":020800003412B0"},
                "Program word at 0400 lies beyond the PIC16F627A's program memory (0000-03FF)" +
                    Another("a PIC16F628A"),
                false},
        FitCase{"At0800On628a",
                &Pic16f628a,
                {AtZero, ":021000003412A8"},
                "Program word at 0800 lies beyond the PIC16F628A's program memory (0000-07FF)" +
                    Another("a PIC16F648A"),
                false},
        FitCase{"At1000On675",
                &Pic12f675,
                {AtZero, ":02200000341298"},
                "Program word at 1000 lies beyond the PIC12F675's program memory (0000-03FF)" +
                    Another("a PIC16F876A"),
                false},
        FitCase{"At1800On628a",
                &Pic16f628a,
                {AtZero, ":02300000341288"},
                "Program word at 1800 lies beyond the PIC16F628A's program memory (0000-07FF)" +
                    Another("a PIC16F876A"),
                false},
        FitCase{"EeByte2180On628a",
                &Pic16f628a,
                {":024300001200A9"},
                "EE data byte at 2180 lies beyond the PIC16F628A's EE data (2100-217F)" +
                    Another("a PIC16F648A"),
                false},
        FitCase{"EeByte2180On675",
                &Pic12f675,
                {":024300001200A9"},
                "EE data byte at 2180 lies beyond the PIC12F675's EE data (2100-217F)" +
                    Another("a PIC16F648A"),
                false},
        FitCase{"DeviceIdOn675",
                &Pic12f675,
                {":02400C0034126C"},
                "Word at 2006 falls on no cell of the PIC12F675 (ID locations 2000-2003, Config "
                "Word 2007)" +
                    Another("another part"),
                false},
        FitCase{"At2008On675",
                &Pic12f675,
                {":02401000341268"},
                "Word at 2008 falls on no cell of the PIC12F675 (ID locations 2000-2003, Config "
                "Word 2007)" +
                    Another("another part"),
                false},
        FitCase{"At2080On675",
                &Pic12f675,
                {":02410000341277"},
                "Word at 2080 falls on no cell of the PIC12F675 (ID locations 2000-2003, Config "
                "Word 2007)" +
                    Another("another part"),
                false},
        FitCase{"At2004On628a",
                &Pic16f628a,
                {":02400800341270"},
                "Word at 2004 falls on no cell of the PIC16F628A (ID locations 2000-2003, Config "
                "Word 2007)" +
                    Another("another part"),
                false},
        FitCase{"FarBeyondEveryPart",
                &Pic16f628a,
                {":020000040002F8", ":020000003412B8"},
                "Word at 00010000 lies outside the PIC16F628A's memory" + Another("another part"),
                false},
        // The first word outside that is not blank is named; padding before it is not.
        FitCase{"PaddingThenAWord",
                &Pic16f628a,
                {":02100000FF3FB0", ":021002003412A6"},
                "Program word at 0801 lies beyond the PIC16F628A's program memory (0000-07FF)" +
                    Another("a PIC16F648A"),
                false},
        FitCase{"ProgramPaddingOn628a",
                &Pic16f628a,
                {AtZero, ":04100000FF3FFF3F70", ":02200000FF3FA0"},
                "Left out:           3 blank words outside the PIC16F628A's memory",
                true},
        FitCase{"PaddingOfEveryKindOn675",
                &Pic12f675,
                {":02400C00FF3F74", ":02430000FF00BC", ":02430200FFFFBB"},
                "Left out:           3 blank words outside the PIC12F675's memory",
                true},
        FitCase{"OneBlankWordOnF84a",
                &Pic16f84a,
                {":02080000FF3FB8"},
                "Left out:           1 blank word outside the PIC16F84A's memory",
                true}),
    [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace isp84
