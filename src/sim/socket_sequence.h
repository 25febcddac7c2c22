#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "sim/sim_chip.h"
#include "sim/sim_clock.h"

namespace isp84 {

// Chips put into the socket one after another, as at a production bench:
// each is taken out once the programmer has had it in programming mode and
// then left it running for HandlingTime; the socket stays empty for
// EmptyTime before the next goes in. Once the last has been out that long,
// the sequence has ended. A chip goes in or out only while MCLR is at the
// supply, never in the middle of a transfer. HandlingTime is longer than a
// run's delay calibration, which leaves the chip running before its first
// entry, and shorter than the time isp84 --loop leaves it between looks.
class SocketSequence {
 public:
  static constexpr int64_t HandlingTime = 1500 * NanosecondsPerMillisecond;
  static constexpr int64_t EmptyTime = 1000 * NanosecondsPerMillisecond;

  // The first chip is in the socket from the start.
  explicit SocketSequence(std::vector<std::unique_ptr<SimChip>> chips) : chips_(std::move(chips)) {}

  // The chip in the socket at now (null: it is empty), as the circuit sets
  // MCLR to level.
  SimChip* MclrSet(int64_t now, Mclr level);
  bool Ended(int64_t now);
  const std::vector<std::unique_ptr<SimChip>>& chips() const { return chips_; }

 private:
  // Takes chips out and puts them in up to now, at the moments they were due.
  void Advance(int64_t now);

  std::vector<std::unique_ptr<SimChip>> chips_;
  std::size_t current_ = 0;  // the chip in the socket, or the next to go in
  bool inSocket_ = true;
  bool entered_ = false;  // the chip in the socket has seen the programming voltage
  Mclr mclr_ = Mclr::Supply;
  int64_t runningSince_ = 0;  // while mclr_ is Supply
  int64_t emptySince_ = 0;    // while the socket is empty
};

}  // namespace isp84
