#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hexfile/chip_image.h"
#include "platform/file_writer.h"
#include "platform/object_file.h"
#include "run/platform.h"
#include "run/run_report.h"
#include "sim/sim_settings.h"
#include "testing/memory_console.h"
#include "testing/sim_run.h"

namespace isp84::testing {

struct SessionResult {
  int exitCode = 0;
  std::string screen;  // the console as a terminal shows it
  std::string raw;     // the console output as written
  ChipContents chip;   // the chip afterwards
  int64_t simulatedNanoseconds = 0;
  bool fileLeftOpen = false;
  uint8_t lastData = 0;  // the last value the run wrote to the port's data register
  RunReport report{};    // what the run told a script (RunSession only)
};

// The date every in-memory object file carries, and how the run shows it.
inline constexpr FileDate TestFileDate{1998, 1, 7, 16, 45};
inline constexpr const char* TestFileDateText = "07/01/98 @ 16:45";

// A whole run on the simulated circuit with a chip that starts as `chip`
// (blank when absent), with the object file and the files given, and the
// state files given or, without them, a set of its own that starts empty.
SessionResult RunOnCircuit(const CircuitRun& run, ObjectFile& objectFile, FileWriter& files,
                           const std::optional<ChipContents>& chip, SimSettings settings,
                           StateFiles* state = nullptr);

// A whole run of the programmer on the simulated circuit, on the object file
// and the files given, with its own command line.
SessionResult RunSession(ObjectFile& file, FileWriter& files,
                         const std::vector<std::string>& arguments,
                         const std::optional<ChipContents>& chip = std::nullopt,
                         SimSettings settings = {});

// The same with files that nothing is expected to write.
SessionResult RunSession(ObjectFile& file, const std::vector<std::string>& arguments,
                         const std::optional<ChipContents>& chip = std::nullopt,
                         SimSettings settings = {});

// The same on an object file held in memory. Without objectFile the run gets
// no argument.
SessionResult RunSession(const std::optional<std::string>& objectFile,
                         const std::optional<ChipContents>& chip = std::nullopt,
                         SimSettings settings = {});

// A whole run of isp84 with its command line on the simulated circuit, any
// file name in it standing for the object file held in memory.
SessionResult RunIsp84(const std::vector<std::string>& arguments, const std::string& objectFile,
                       const ChipContents& chip, SimSettings settings = {});

// The same with the state files given, which the run leaves as it leaves them.
SessionResult RunIsp84(const std::vector<std::string>& arguments, const std::string& objectFile,
                       const ChipContents& chip, StateFiles& state, SimSettings settings = {});

// The chip's events in its trace (SimSettings::traceFile), without their times.
std::vector<std::string> ChipEvents(const std::string& trace);

// The text of a file in examples/.
std::string ExampleFile(const std::string& name);

// What every run prints before it looks at its command line.
std::string StartScreen();

// The file's lines joined with CR LF line ends.
std::string HexLines(const std::vector<std::string>& lines);

}  // namespace isp84::testing
