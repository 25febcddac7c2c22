#include <gtest/gtest.h>

#include <array>
#include <string>

#include "sim/sim_chip.h"
#include "testing/chip_bench.h"

namespace isp84 {
namespace {

// DS39589B: command 24 programs the row's latches without the erase, so it
// only clears bits, and runs until End Programming, command 23, which must
// come no sooner than tprog1, 1 ms (2.4.2.8, p.6; Table 6-1, p.16); any other
// command first spoils it. End Programming sets the latches to 1s (2.4.2.9,
// p.7). Row 0 of the filled chip holds 0x1000 to 0x1007.
constexpr int EndProgramming = 23;
using Row = std::array<uint16_t, 8>;
constexpr Row Untouched = {0x1000, 0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x1006, 0x1007};

struct RowCase {
  const char* name;
  void (*script)(testing::SerialDriver& driver);
  Row row;
  const char* traceLine;
  friend void PrintTo(const RowCase& c, std::ostream* out) { *out << c.name; }
};

void LoadWordFive(testing::SerialDriver& driver, uint16_t data) {
  driver.EnterProgramMode();
  driver.Increment(5);
  driver.Load(LoadProgramData, data);
}

const RowCase RowCases[] = {
    {"ProgramOnlyClearsBitsOfTheLoadedWord",
     [](testing::SerialDriver& driver) {
       LoadWordFive(driver, 0x2FF5);
       driver.Command(BeginProgrammingOnly);
       driver.Wait(1);
       driver.Command(EndProgramming);
     },
     {0x1000, 0x1001, 0x1002, 0x1003, 0x1004, 0x0005, 0x1006, 0x1007},
     "programming cycle begins at 0x0005: a row of 8, program only"},
    {"EraseAndProgramTakesEightLoads",
     [](testing::SerialDriver& driver) {
       driver.EnterProgramMode();
       for (uint16_t word = 0; word < 8; ++word) {
         driver.Increment(word == 0 ? 0 : 1);
         driver.Load(LoadProgramData, static_cast<uint16_t>(0x2FF0 + word));
       }
       driver.Command(BeginProgramming);
       driver.Wait(8);
     },
     {0x2FF0, 0x2FF1, 0x2FF2, 0x2FF3, 0x2FF4, 0x2FF5, 0x2FF6, 0x2FF7},
     "programming cycle begins at 0x0007: a row of 8, erase and program"},
    {"ProgramOnlyWithoutEndProgrammingIsSpoiled",
     [](testing::SerialDriver& driver) {
       LoadWordFive(driver, 0x0000);
       driver.Command(BeginProgrammingOnly);
       driver.Wait(1);
       driver.Read(ReadProgramData);
     },
     Untouched, "command 4 before end programming"},
    {"EndProgrammingBeforeTprog1SpoilsTheCycle",
     [](testing::SerialDriver& driver) {
       LoadWordFive(driver, 0x0000);
       driver.Command(BeginProgrammingOnly);
       driver.Command(EndProgramming);
     },
     Untouched, "before its 1000000 ns"},
    // Without the 1s, word 5's latch would still hold its 0.
    {"EndProgrammingSetsTheLatchesToOnes",
     [](testing::SerialDriver& driver) {
       LoadWordFive(driver, 0x0000);
       driver.Command(EndProgramming);
       driver.Increment(1);
       driver.Load(LoadProgramData, 0x2FF6);
       driver.Command(BeginProgrammingOnly);
       driver.Wait(1);
       driver.Command(EndProgramming);
     },
     {0x1000, 0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x0006, 0x1007},
     "end programming: latches all 1s"},
};

class SimChipRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(SimChipRow, Pic16f87xaRowCycle) {
  const RowCase& c = GetParam();
  ChipBench bench(Filled(Pic16f877a));
  c.script(bench.driver);
  const ChipContents after = bench.contents();
  const Row row = {after.program[0], after.program[1], after.program[2], after.program[3],
                   after.program[4], after.program[5], after.program[6], after.program[7]};
  EXPECT_EQ(row, c.row);
  EXPECT_NE(bench.Trace().find(c.traceLine), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Rows, SimChipRow, ::testing::ValuesIn(RowCases),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace isp84
