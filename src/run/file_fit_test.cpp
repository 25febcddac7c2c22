#include "run/file_fit.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/memory_console.h"

namespace isp84 {
namespace {

struct FitCase {
  const char* name;
  const Part* part;
  ObjectFileSummary file;
  std::string line;  // empty: the file fits
};

void PrintTo(const FitCase& c, std::ostream* out) {
  *out << c.name;
}

ObjectFileSummary File(int64_t lastProgramSpaceWord, std::set<int32_t> configWords = {}) {
  return {.checksum = 0,
          .lastProgramSpaceWord = lastProgramSpaceWord,
          .configWords = std::move(configWords)};
}

const std::string AnotherPart = ": is the file for another part? Exiting.";

class FileFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(FileFit, AFileForAnotherPartIsRefusedOnAFlashPart) {
  const FitCase& c = GetParam();
  testing::MemoryConsole console;
  EXPECT_EQ(FileFits(c.file, *c.part, console), c.line.empty());
  EXPECT_EQ(console.screen(), c.line.empty() ? "" : c.line + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    , FileFit,
    ::testing::Values(
        FitCase{"FullF84", &Pic16f84, File(0x3FF, {0x3FF1}), ""},
        FitCase{"ProtectedF84a", &Pic16f84a, File(0x3FF, {0x0001}), ""},
        FitCase{"NoProgramWordsF83", &Pic16f83, File(-1, {0x3FFF}), ""},
        FitCase{"LastWordF83", &Pic16f83, File(0x1FF), ""},
        FitCase{"OneWordBeyondF83", &Pic16f83, File(0x200),
                "Program word at 0200 lies beyond the PIC16F83's program memory (0000-01FF)" +
                    AnotherPart},
        FitCase{"BeyondF84a", &Pic16f84a, File(0x7FF),
                "Program word at 07FF lies beyond the PIC16F84A's program memory (0000-03FF)" +
                    AnotherPart},
        // A PIC16F628A's _LVP_OFF clears bit 7, one of these parts' protection bits.
        FitCase{"LvpOffOnF84a", &Pic16f84a, File(0x3F, {0x3F50}),
                "Config Word 3F50 sets some of the PIC16F84A's protection bits (3FF0) and "
                "clears others" +
                    AnotherPart},
        FitCase{"OneOfTwoConfigWordsF84", &Pic16f84, File(0x3F, {0x3FF1, 0x3FE1}),
                "Config Word 3FE1 sets some of the PIC16F84's protection bits (3FF0) and "
                "clears others" +
                    AnotherPart},
        // Its unimplemented bits read as 1: such words, and words beyond its
        // map, are skipped by the passes as they always were.
        FitCase{"AnyFileOnThe16c84", &Pic16c84, File(0x7FF, {0x3F50}), ""}),
    [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace isp84
