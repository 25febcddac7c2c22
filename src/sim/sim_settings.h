#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "target/part.h"

namespace isp84 {

struct OscillatorMode {
  enum class Kind { Ok, High, Low, Stop };
  Kind kind = Kind::Ok;
  int64_t stopAfterMilliseconds = 0;  // Stop: simulated time until it stops
};

// A signal that asks the programmer to stop, at a moment of simulated time.
struct SignalAt {
  int number = 0;  // 0: none comes
  int64_t milliseconds = 0;
};

// How the simulated circuit and chip are set up.
struct SimSettings {
  const Part* socket = &Pic16c84;  // the part in the socket
  std::string chipFile;            // empty: a blank chip that is not kept
  bool protect = false;
  bool noChip = false;
  OscillatorMode oscillator;
  std::map<int32_t, uint16_t> stuck;  // word address -> value it always reads
  std::string traceFile;              // empty: no trace
  std::string vcdFile;                // empty: no dump of the port's lines
  bool realtime = false;              // simulated time follows the wall clock
  SignalAt signal;                    // what the programmer's stop request sees
};

}  // namespace isp84
