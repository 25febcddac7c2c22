#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sim/sim_chip.h"
#include "testing/chip_bench.h"

namespace isp84 {
namespace {

using testing::SerialDriver;

// A part's bulk erase as DS30262E 2.3.1.9 and 2.3.1.10 (p.7) give it, from
// programming-mode entry, waiting waitMs for the cycle.
using EraseScript = void (*)(SerialDriver& driver, uint16_t waitMs);

// A load of all 1s, then the erase command before the cycle.
template <int Load, int Erase>
void LoadThenErase(SerialDriver& driver, uint16_t waitMs) {
  driver.EnterProgramMode();
  driver.Load(Load, 0x3FFF);
  driver.Command(Erase);
  driver.Command(BeginProgramming);
  driver.Wait(waitMs);
}

// The load before commands 1 and 7 picks program memory or EE data.
template <int Load>
void Commands1And7(SerialDriver& driver, uint16_t waitMs) {
  driver.EnterProgramMode();
  driver.Load(Load, 0x3FFF);
  driver.Command(EraseStepOne);
  driver.Command(EraseStepTwo);
  driver.Command(BeginProgramming);
  driver.Wait(waitMs);
  driver.Command(EraseStepOne);
  driver.Command(EraseStepTwo);
}

// The PIC16C84's bulk erase of program memory: 9, then 8, no load before
// them, as its protected-chip erase ends.
void Command9Alone(SerialDriver& driver, uint16_t waitMs) {
  driver.EnterProgramMode();
  driver.Command(BulkEraseProgram);
  driver.Command(BeginProgramming);
  driver.Wait(waitMs);
}

constexpr EraseScript Command9 = LoadThenErase<LoadProgramData, BulkEraseProgram>;
constexpr EraseScript Command9InConfigurationSpace =
    LoadThenErase<LoadConfiguration, BulkEraseProgram>;
constexpr EraseScript Command11 = LoadThenErase<LoadProgramData, BulkEraseEeprom>;
constexpr EraseScript Commands1And7Program = Commands1And7<LoadProgramData>;
constexpr EraseScript Commands1And7Eeprom = Commands1And7<LoadEepromData>;

struct BulkEraseCase {
  const char* name;
  const Part* part;
  EraseScript script;
  bool program;
  bool ids;
  bool eeprom;
  friend void PrintTo(const BulkEraseCase& c, std::ostream* out) { *out << c.name; }
};

const BulkEraseCase BulkEraseCases[] = {
    {"Pic16c84Program", &Pic16c84, Command9Alone, true, false, false},
    {"Pic16c84Eeprom", &Pic16c84, Command11, false, false, true},
    {"Pic16f84aProgram", &Pic16f84a, Command9, true, false, false},
    {"Pic16f84aProgramAndIds", &Pic16f84a, Command9InConfigurationSpace, true, true, false},
    {"Pic16f84aEeprom", &Pic16f84a, Command11, false, false, true},
    {"Pic16f84Program", &Pic16f84, Commands1And7Program, true, false, false},
    {"Pic16f84Eeprom", &Pic16f84, Commands1And7Eeprom, false, false, true},
    {"Pic16f83Program", &Pic16f83, Commands1And7Program, true, false, false},
    {"Pic16f83Eeprom", &Pic16f83, Commands1And7Eeprom, false, false, true},
};

// The filled chip with the named regions blank; never the configuration word.
ChipContents Erased(const BulkEraseCase& c) {
  ChipContents expected = Filled(*c.part);
  if (c.program) std::ranges::fill(expected.program, BlankWord);
  if (c.ids) std::ranges::fill(expected.ids, BlankWord);
  if (c.eeprom) std::ranges::fill(expected.eeprom, BlankEepromByte);
  return expected;
}

class SimChipBulkErase : public ::testing::TestWithParam<BulkEraseCase> {};

TEST_P(SimChipBulkErase, ErasesItsMemoryInTenMilliseconds) {
  const BulkEraseCase& c = GetParam();
  for (const uint16_t waitMs : {uint16_t{9}, uint16_t{10}}) {
    ChipBench bench(Filled(*c.part));
    c.script(bench.driver, waitMs);
    bench.driver.Write(SerialDriver::Run);
    EXPECT_EQ(bench.contents(), waitMs == 10 ? Erased(c) : Filled(*c.part)) << waitMs << " ms";
  }
}

TEST_P(SimChipBulkErase, DoesNothingWhileProtected) {
  const BulkEraseCase& c = GetParam();
  const ChipContents start = ProtectedChip(Filled(*c.part));
  ChipBench bench(start);
  c.script(bench.driver, 10);
  EXPECT_EQ(bench.contents(), start);
  EXPECT_NE(bench.Trace().find("bulk erase refused: code protected"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Parts, SimChipBulkErase, ::testing::ValuesIn(BulkEraseCases),
                         [](const auto& each) { return std::string(each.param.name); });

// DS30262E 4.1, with 1s in every protection bit: 0x3FFF serves every part.
void DisableCodeProtection(SerialDriver& driver) {
  driver.EnterProgramMode();
  driver.Load(LoadConfiguration, 0x3FFF);
  driver.Increment(7);
  driver.Command(EraseStepOne);
  driver.Command(EraseStepTwo);
  driver.Command(BeginProgramming);
  driver.Wait(10);
  driver.Command(EraseStepOne);
  driver.Command(EraseStepTwo);
}

class SimChipDisableProtection : public ::testing::TestWithParam<const Part*> {};

// Program memory, the IDs and the configuration word go; EE data only with
// the protection.
TEST_P(SimChipDisableProtection, ErasesTheChipAndEeDataOnlyWhenProtected) {
  const Part& part = *GetParam();
  for (const bool wasProtected : {true, false}) {
    const ChipContents start = wasProtected ? ProtectedChip(Filled(part)) : Filled(part);
    ChipBench bench(start);
    DisableCodeProtection(bench.driver);
    ChipContents expected(part);
    if (!wasProtected) expected.eeprom = start.eeprom;
    EXPECT_EQ(bench.contents(), expected) << (wasProtected ? "protected" : "unprotected");
  }
}

// The parts of DS30262E, whose erase this is.
std::vector<const Part*> Family84() {
  std::vector<const Part*> parts;
  for (const Part* part : Parts) {
    const SiliconFamily family = part->silicon.family;
    if (family == SiliconFamily::Pic16c84 || family == SiliconFamily::Pic16f84 ||
        family == SiliconFamily::Pic16f84a) {
      parts.push_back(part);
    }
  }
  return parts;
}

INSTANTIATE_TEST_SUITE_P(Parts, SimChipDisableProtection, ::testing::ValuesIn(Family84()),
                         [](const auto& each) { return std::string(each.param->name); });

}  // namespace
}  // namespace isp84
