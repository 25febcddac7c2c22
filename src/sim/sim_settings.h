#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "chip/part.h"

namespace isp84 {

struct OscillatorMode {
  enum class Kind { Ok, High, Low, Stop };
  Kind kind = Kind::Ok;
  int64_t stopAfterMilliseconds = 0;  // Stop: simulated time until it stops
};

// Faults of the programmer circuit itself.
struct CircuitFaults {
  enum class DataLine { Sound, StuckLow, StuckHigh };
  DataLine dataLine = DataLine::Sound;  // stuck: it reads so whatever drives it
  bool noVpp = false;                   // MCLR never reaches the programming voltage
  // A VDD switch that does not cut: the volts the chip keeps while VDD is
  // switched off, at the residualAt-th switch-off only, or at every one (0).
  double residualVdd = 0;
  int64_t residualAt = 0;
};

// Noise on the cable, as the chance of a fault per event, drawn from a
// generator seeded with seed so that a run can be replayed.
struct NoiseRates {
  double read = 0;   // per status read: the data line's bit flips
  double write = 0;  // per falling clock edge: the data bit the chip latches flips
  double clock = 0;  // per clock edge: the chip sees a spurious pulse, or misses one
  uint64_t seed = 1;
  bool Any() const { return read > 0 || write > 0 || clock > 0; }
};

// One fault placed at one event of the session, so that a harness can reach
// every position in turn: the position-th event of its kind, counted from
// the session's start (1 is the first).
struct PlacedFault {
  enum class Kind {
    Latch,       // the data bit the chip latches on a falling clock edge flips
    Read,        // the data bit the PC samples in a clock pulse it raises reads flipped
    ClockPlus,   // the chip sees a spurious clock pulse at a clock edge of the PC's
    ClockMinus,  // the chip misses a clock edge of the PC's
  };
  Kind kind = Kind::Latch;
  int64_t position = 0;
};

// A signal that asks the programmer to stop, at a moment of simulated time.
struct SignalAt {
  int number = 0;  // 0: none comes
  int64_t milliseconds = 0;
};

// One chip of a socket sequence: its chip image (blank when the file is
// missing) and its own stuck cells.
struct SequenceChip {
  std::string image;
  std::map<int32_t, uint16_t> stuck{};
};

// How the simulated circuit and chip are set up.
struct SimSettings {
  const Part* socket = &Pic16c84;  // the part in the socket
  std::string chipFile{};          // empty: a blank chip that is not kept
  bool protect = false;
  bool noChip = false;
  bool vddSwitch = false;  // the board switches the chip's VDD on D6; else it is always on
  OscillatorMode oscillator{};
  std::map<int32_t, uint16_t> stuck{};  // word address -> value it always reads
  std::string traceFile{};              // empty: no trace
  std::string vcdFile{};                // empty: no dump of the port's lines
  bool realtime = false;                // simulated time follows the wall clock
  CircuitFaults faults{};
  NoiseRates noise{};
  std::vector<PlacedFault> placedFaults{};
  SignalAt signal{};  // what the programmer's stop request sees
  // Chips put in one after another (SocketSequence) instead of the one chip;
  // once the last is out, a SIGINT.
  std::vector<SequenceChip> socketSequence{};
};

}  // namespace isp84
