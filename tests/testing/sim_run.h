#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hexfile/chip_image.h"
#include "platform/console.h"
#include "platform/file_writer.h"
#include "platform/object_file.h"
#include "run/platform.h"
#include "run/request.h"
#include "sim/circuit_noise.h"
#include "sim/sim_settings.h"

namespace isp84::testing {

// One whole run in-process on the simulated circuit: what the end-to-end
// tests, the benchmarks and the fuzzer run the programmer on. A seam left
// null gets a quiet stand-in: a console that keeps nothing, an empty object
// file, files and state files kept in memory and thrown away.
struct SimRun {
  SimSettings settings{};
  // The chip as it starts, in a socket of its part. Absent: the settings'
  // chip image file, or a blank chip of the settings' socket.
  std::optional<ChipContents> chip{};
  Console* console = nullptr;
  ObjectFile* objectFile = nullptr;
  FileWriter* files = nullptr;
  StateFiles* state = nullptr;  // null: a set of its own that starts empty
};

struct SimRunOutcome {
  // Empty when all went well; else why the session could not be made or
  // ended (its image file not written).
  std::string error{};
  int exitCode = 0;
  ChipContents chip{};  // its true content afterwards, also while protected
  int64_t nanoseconds = 0;
  int64_t noiseFaults = 0;
  CircuitEvents events{};
  std::vector<CircuitEvents> eventsAtVppRises{};
};

// A program run on what it is given to work on; returns its exit code.
using CircuitRun = std::function<int(const Platform& platform)>;

// Power goes as the run ends: a cycle cut short is lost, as on the bench.
SimRunOutcome RunSimulated(const SimRun& setup, const CircuitRun& run);
// The programmer itself with the request.
SimRunOutcome RunSimulated(const SimRun& setup, const Request& request);

}  // namespace isp84::testing
