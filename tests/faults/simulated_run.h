#pragma once

#include <cstdint>
#include <string>

#include "hexfile/chip_image.h"
#include "platform/object_file.h"
#include "sim/sim_options.h"

namespace isp84::testing {

struct SimulatedRun {
  int exitCode = 0;
  std::string screen;  // as a terminal shows it
  int64_t nanoseconds = 0;
  ChipContents chip;  // afterwards
};

// A whole run of the programmer on the circuit and chip the settings make,
// on the object file given, with argument as its command line.
SimulatedRun RunOnSimulator(const SimSettings& settings, ObjectFile& file,
                            const std::string& argument);

// The text of a file in examples/.
std::string ExampleFile(const std::string& name);

}  // namespace isp84::testing
