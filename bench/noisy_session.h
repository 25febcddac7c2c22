#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chip/part.h"
#include "hexfile/chip_image.h"
#include "run/request.h"
#include "sim/circuit_noise.h"
#include "sim/sim_settings.h"

namespace isp84::bench {

// One whole run of isp84 in-process on the simulated circuit, in simulated
// time: the part named on its command line and in the socket.
struct SessionCase {
  const Part* part = &Pic16c84;
  Mode mode = Mode::Program;           // Program, Verify, Read or Erase
  std::string file{};                  // Program and Verify: the object file
  std::optional<ChipContents> chip{};  // as the chip starts; blank when absent
  NoiseRates noise{};
  std::vector<PlacedFault> placed{};
  // The board switches the chip's VDD (--vdd-switch), and the circuit's
  // faults: a switch that does not cut among them.
  bool vddSwitch = false;
  CircuitFaults faults{};
};

struct SessionOutcome {
  int exitCode = 0;
  int64_t faults = 0;  // injected
  // What exit 0 promises: the chip holds the file (Program, Verify), the
  // file written holds the chip (Read), every cell reads blank (Erase).
  bool promiseKept = false;
  // Whatever the exit code: a part's factory calibration is on the chip as
  // the session found it, or in the state file, from which the next run,
  // without faults, puts it back.
  bool calibrationKept = true;
  CircuitEvents events{};
  std::vector<CircuitEvents> eventsAtVppRises{};
};

SessionOutcome RunSessionCase(const SessionCase& session);

struct NoisySessionOutcome {
  int exitCode;
  int64_t faults;  // injected by the noise
  bool chipHoldsFile;
};

// The file (by default the full chip file) programmed from blank and
// verified on a chip of the part, named in the request, through a cable
// with the noise given. chipHoldsFile is judged whatever the exit code.
NoisySessionOutcome RunNoisySession(const Part& part, const NoiseRates& noise,
                                    const std::optional<std::string>& file = std::nullopt);

}  // namespace isp84::bench
