#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chip/circuit_lines.h"
#include "e2e/session.h"
#include "hexfile/chip_image.h"

namespace isp84::testing {
namespace {

// The internal oscillator, I/O on RA4 and RA5: MCLR off (DS41196G Register
// 3-1, p.17); and the same with MCLR on.
constexpr uint16_t LockingConfig = 0x3F18;
constexpr uint16_t MclrOnConfig = 0x3F38;

ChipContents Chip628a(uint16_t config, uint16_t firstWord) {
  ChipContents chip(Pic16f628a);
  chip.program[0] = firstWord;
  chip.program[1] = 0x2801;
  // As the chip holds it: the bits it implements.
  chip.config = config & Pic16f628a.config.implemented;
  return chip;
}

SimSettings WithSwitch() {
  SimSettings settings;
  settings.vddSwitch = true;
  return settings;
}

TEST(VddSwitch, ReachesAndReprogramsALockedOutChip) {
  const ChipContents wanted = Chip628a(MclrOnConfig, 0x3020);
  const SessionResult run =
      RunIsp84({"--vdd-switch", "-p", "16f628a", "PROG"}, ChipImageText(wanted),
               Chip628a(LockingConfig, 0x3010), WithSwitch());
  EXPECT_EQ(run.exitCode, 0) << run.screen;
  EXPECT_EQ(run.chip, wanted);
  // Powered and running at the end.
  EXPECT_EQ(run.lastData, RunValue);
}

TEST(VddSwitch, ProgramsALockingConfigurationThatTheNextVppFirstRunReaches) {
  const ChipContents locking = Chip628a(LockingConfig, 0x3010);
  const SessionResult first = RunIsp84({"--vdd-switch", "PROG"}, ChipImageText(locking),
                                       ChipContents(Pic16f628a), WithSwitch());
  EXPECT_EQ(first.exitCode, 0) << first.screen;
  EXPECT_EQ(first.chip, locking);
  const SessionResult again = RunIsp84({"--vdd-switch", "-p", "16f628a", "--verify", "PROG"},
                                       ChipImageText(locking), first.chip, WithSwitch());
  EXPECT_EQ(again.exitCode, 0) << again.screen;
}

// A switch that leaves VDD at its power-on reset level or above, at every
// switch-off or at a later one alone, keeps the chip from its reset: the run
// fails, and never says the chip holds the file.
TEST(VddSwitch, ASwitchThatDoesNotCutFailsTheRun) {
  struct Case {
    double residual;
    int64_t at;
    int exitCode;
  };
  const double level = Pic16f628a.silicon.powerOnResetVolts;
  const ChipContents start = Chip628a(LockingConfig, 0x3010);
  const ChipContents wanted = Chip628a(MclrOnConfig, 0x3020);
  for (const Case& c : {Case{level / 2, 0, 0}, Case{level, 0, 1}, Case{1.31, 0, 1},
                        Case{2.40, 0, 1}, Case{2.40, 2, 1}}) {
    SimSettings settings = WithSwitch();
    settings.faults.residualVdd = c.residual;
    settings.faults.residualAt = c.at;
    const SessionResult run =
        RunIsp84({"--vdd-switch", "-p", "16f628a", "PROG"}, ChipImageText(wanted), start, settings);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.residual << " V at " << c.at << "\n" << run.screen;
    if (c.at == 0) {
      EXPECT_EQ(run.chip, c.exitCode == 0 ? wanted : start) << c.residual;
    }
    EXPECT_EQ(run.lastData, RunValue) << c.residual;
  }
}

// Accepted without the switch, the chip is programmed; no VDD-first run
// reaches it again, and each says so rather than succeed.
TEST(VddSwitch, AcceptedLockOutKeepsTheNextVddFirstRunOut) {
  const ChipContents locking = Chip628a(LockingConfig, 0x3010);
  const SessionResult accepted =
      RunIsp84({"--accept-lockout", "PROG"}, ChipImageText(locking), ChipContents(Pic16f628a));
  EXPECT_EQ(accepted.exitCode, 0) << accepted.screen;
  EXPECT_EQ(accepted.chip, locking);

  const std::string other = ChipImageText(Chip628a(MclrOnConfig, 0x3020));
  const SessionResult named = RunIsp84({"-p", "16f628a", "PROG"}, other, accepted.chip);
  EXPECT_EQ(named.exitCode, 1);
  EXPECT_NE(named.screen.find("No PIC16F628A device ID at 2006 (read 3FFF): a chip set to run "
                              "with MCLR off is reached only Vpp first, with the VDD switch "
                              "(--vdd-switch); else check the part and the link, exiting.\n"),
            std::string::npos)
      << named.screen;
  EXPECT_EQ(named.chip, locking);
  const SessionResult unnamed = RunIsp84({"PROG"}, other, accepted.chip);
  EXPECT_EQ(unnamed.exitCode, 1) << unnamed.screen;
  EXPECT_EQ(unnamed.chip, locking);
}

}  // namespace
}  // namespace isp84::testing
