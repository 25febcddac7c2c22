#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chip/circuit_lines.h"
#include "e2e/session.h"
#include "hexfile/chip_image.h"
#include "sim/chip_map.h"
#include "text/format.h"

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

// With the switch the word is programmed and verified as any other.
TEST(VddSwitch, ProgramsALockingConfigurationThatTheNextVppFirstRunReaches) {
  const ChipContents locking = Chip628a(LockingConfig, 0x3010);
  const SessionResult first =
      RunIsp84({"--vdd-switch", "--accept-lockout", "PROG"}, ChipImageText(locking),
               ChipContents(Pic16f628a), WithSwitch());
  EXPECT_EQ(first.exitCode, 0) << first.screen;
  EXPECT_EQ(first.chip, locking);
  EXPECT_EQ(first.screen.find("written last"), std::string::npos) << first.screen;
  const SessionResult again = RunIsp84({"--vdd-switch", "-p", "16f628a", "--verify", "PROG"},
                                       ChipImageText(locking), first.chip, WithSwitch());
  EXPECT_EQ(again.exitCode, 0) << again.screen;
}

// Accepted without the switch, the word is written last: the passes program
// and verify it with MCLR on, any protection is read back so, and the word
// itself cannot be. No VDD-first run reaches the chip again, and each says
// so rather than succeed.
TEST(VddSwitch, AcceptedLockOutIsWrittenLastAndKeepsTheNextVddFirstRunOut) {
  struct Case {
    const char* name;
    uint16_t config;
    bool protects;
  };
  const Case cases[] = {{"unprotected", LockingConfig, false},
                        {"code protected", LockingConfig & ~0x2000, true}};
  for (const Case& c : cases) {
    const ChipContents locking = Chip628a(c.config, 0x3010);
    const SessionResult accepted =
        RunIsp84({"--accept-lockout", "PROG"}, ChipImageText(locking), ChipContents(Pic16f628a));
    EXPECT_EQ(accepted.exitCode, 0) << c.name << accepted.screen;
    EXPECT_EQ(accepted.chip, locking) << c.name;
    EXPECT_NE(accepted.screen.find("Verify done:        No errors\n"), std::string::npos)
        << c.name << accepted.screen;
    EXPECT_EQ(accepted.screen.find("Code protection failed"), std::string::npos) << c.name;
    const std::string last = "Config Word " + HexWordText(locking.config) +
                             " written last: it runs the chip with MCLR off, and without the "
                             "VDD switch (--vdd-switch) it cannot be read back.\n";
    EXPECT_NE(accepted.screen.find(last), std::string::npos) << c.name << accepted.screen;
    EXPECT_LT(accepted.screen.find("Config word:"), accepted.screen.find(last)) << c.name;

    const std::string other = ChipImageText(Chip628a(MclrOnConfig, 0x3020));
    const SessionResult named = RunIsp84({"-p", "16f628a", "PROG"}, other, accepted.chip);
    EXPECT_EQ(named.exitCode, 1) << c.name;
    EXPECT_NE(named.screen.find("No PIC16F628A device ID at 2006 (read 3FFF): a chip set to run "
                                "with MCLR off is reached only Vpp first, with the VDD switch "
                                "(--vdd-switch); else check the part and the link, exiting.\n"),
              std::string::npos)
        << c.name << named.screen;
    EXPECT_EQ(named.chip, locking) << c.name;
    const SessionResult unnamed = RunIsp84({"PROG"}, other, accepted.chip);
    EXPECT_EQ(unnamed.exitCode, 1) << c.name << unnamed.screen;
    EXPECT_EQ(unnamed.chip, locking) << c.name;
  }
}

// A run that fails leaves the word unwritten: the next run enters the chip.
TEST(VddSwitch, AcceptedLockOutIsNotWrittenOnAChipThatFails) {
  const ChipContents locking = Chip628a(LockingConfig, 0x3010);
  SimSettings stuck;
  stuck.stuck = {{0x0001, 0x0000}};
  const SessionResult failed = RunIsp84({"--accept-lockout", "PROG"}, ChipImageText(locking),
                                        ChipContents(Pic16f628a), stuck);
  EXPECT_EQ(failed.exitCode, 1) << failed.screen;
  EXPECT_EQ(failed.screen.find("written last"), std::string::npos) << failed.screen;
  EXPECT_FALSE(Pic16f628a.config.LocksOutVddFirst(failed.chip.config));
}

// A locked chip of each Vpp-first family, with no part named: every mode
// finds it through the switch, and without the switch says what it needs.
TEST(VddSwitch, EveryModeFindsALockedChipUnnamed) {
  ChipContents chip675 = FactoryChip(Pic12f675);
  chip675.program[0] = 0x3010;
  // The internal oscillator, GP3 an input: MCLR off (DS41191D Register 3-1).
  chip675.config = static_cast<uint16_t>(0x31C4 & Pic12f675.config.implemented);
  const struct {
    const char* part;
    ChipContents locked;
  } chips[] = {{"PIC16F628A", Chip628a(LockingConfig, 0x3010)}, {"PIC12F675", chip675}};
  const struct {
    std::vector<std::string> arguments;
    int withSwitch;
    int withoutSwitch;
  } modes[] = {{{"--read", "OUT"}, 0, 3}, {{"--verify", "PROG"}, 0, 1}, {{"--erase"}, 0, 3},
               {{"--blank-check"}, 1, 3}, {{"--check"}, 0, 3},          {{"PROG"}, 0, 1}};
  for (const auto& [part, locked] : chips) {
    for (const auto& mode : modes) {
      const std::string name = std::string(part) + " " + mode.arguments.front();
      std::vector<std::string> arguments = mode.arguments;
      arguments.insert(arguments.begin(), "--vdd-switch");
      const SessionResult found = RunIsp84(arguments, ChipImageText(locked), locked, WithSwitch());
      EXPECT_EQ(found.exitCode, mode.withSwitch) << name << "\n" << found.screen;
      EXPECT_NE(found.screen.find(std::string("Device type:        ") + part), std::string::npos)
          << name << "\n"
          << found.screen;
      if (mode.withoutSwitch == 3) {
        const SessionResult out = RunIsp84(mode.arguments, ChipImageText(locked), locked);
        EXPECT_EQ(out.exitCode, 3) << name << "\n" << out.screen;
        EXPECT_NE(out.screen.find("VDD switch reaches it (--vdd-switch)"), std::string::npos)
            << name << "\n"
            << out.screen;
      }
    }
  }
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
