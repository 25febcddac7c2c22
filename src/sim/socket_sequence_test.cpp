#include "sim/socket_sequence.h"

#include <gtest/gtest.h>

namespace isp84 {
namespace {

constexpr int64_t Ms = NanosecondsPerMillisecond;

struct TwoChips {
  TwoChips() {
    std::vector<std::unique_ptr<SimChip>> chips;
    for (int i = 0; i < 2; ++i) {
      chips.push_back(
          std::make_unique<SimChip>(ChipContents(Pic16f84a), StuckCells(Pic16f84a, {}), nullptr));
      pointers.push_back(chips.back().get());
    }
    sequence = std::make_unique<SocketSequence>(std::move(chips));
  }
  std::vector<SimChip*> pointers;
  std::unique_ptr<SocketSequence> sequence;
};

// A chip never in programming mode stays however long it runs; one left
// running after it goes out handling time later, and the next goes in an
// empty time after that, only once MCLR is back at the supply.
TEST(SocketSequence, TakesEachChipOutOnlyOnceProgrammedAndLeftRunning) {
  TwoChips bench;
  SocketSequence& sequence = *bench.sequence;
  EXPECT_EQ(sequence.MclrSet(0, Mclr::Supply), bench.pointers[0]);
  EXPECT_EQ(sequence.MclrSet(10'000 * Ms, Mclr::Low), bench.pointers[0]);
  EXPECT_EQ(sequence.MclrSet(10'001 * Ms, Mclr::ProgrammingVoltage), bench.pointers[0]);
  EXPECT_EQ(sequence.MclrSet(10'100 * Ms, Mclr::Supply), bench.pointers[0]);
  EXPECT_EQ(sequence.MclrSet(11'599 * Ms, Mclr::Supply), bench.pointers[0]);
  // Out at 11600 ms, due in again at 12600 ms, but MCLR is at Vpp then.
  EXPECT_EQ(sequence.MclrSet(12'000 * Ms, Mclr::ProgrammingVoltage), nullptr);
  EXPECT_EQ(sequence.MclrSet(13'000 * Ms, Mclr::Supply), nullptr);
  EXPECT_EQ(sequence.MclrSet(13'001 * Ms, Mclr::Supply), bench.pointers[1]);
  EXPECT_FALSE(sequence.Ended(20'000 * Ms));
  EXPECT_EQ(sequence.MclrSet(20'000 * Ms, Mclr::ProgrammingVoltage), bench.pointers[1]);
  EXPECT_EQ(sequence.MclrSet(20'001 * Ms, Mclr::Supply), bench.pointers[1]);
  // Out at 21501 ms; the sequence ends an empty time later.
  EXPECT_FALSE(sequence.Ended(22'500 * Ms));
  EXPECT_TRUE(sequence.Ended(22'501 * Ms));
  EXPECT_EQ(sequence.MclrSet(23'000 * Ms, Mclr::Supply), nullptr);
}

}  // namespace
}  // namespace isp84
