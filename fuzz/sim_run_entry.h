#pragma once

#include <string_view>

namespace isp84::fuzz {

// A whole run of the programmer on the simulated circuit with a blank chip,
// the bytes as its object file. Throws FuzzFinding when the run ends with a
// code it has no business returning, exits 0 while the chip does not hold
// the file, or changes a cell the file does not name.
void FuzzSimulatedRun(std::string_view bytes);

}  // namespace isp84::fuzz
