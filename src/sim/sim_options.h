#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace isp84 {

struct OscillatorMode {
  enum class Kind { Ok, High, Low, Stop };
  Kind kind = Kind::Ok;
  int64_t stopAfterMilliseconds = 0;  // Stop: simulated time until it stops
};

// How the simulated circuit and chip are set up.
struct SimSettings {
  std::string chipFile;  // empty: a blank chip that is not kept
  bool protect = false;
  bool noChip = false;
  OscillatorMode oscillator;
  std::map<int32_t, uint16_t> stuck;  // word address -> value it always reads
  std::string traceFile;              // empty: no trace
  std::string vcdFile;                // empty: no dump of the port's lines
  bool realtime = false;              // simulated time follows the wall clock
};

struct SimCommandLine {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  SimSettings settings;
  std::vector<std::string> programmerArguments;  // the programmer's own command line
  std::string error;                             // Error: what was wrong
};

// Options come first; the first argument that is not an option, or
// everything after "--", is the programmer's command line.
SimCommandLine ParseSimCommandLine(std::span<const std::string> arguments);
// The help of program's simulator twin, program-sim, whose own command line
// follows the options as programArguments.
std::string SimUsage(std::string_view program, std::string_view programArguments);

}  // namespace isp84
