#pragma once

#include <string>
#include <vector>

#include "sim/sim_settings.h"

namespace isp84 {

// True when no file the session writes (the chip image, the trace, the
// dump) is the object file the run reads, which the session would
// otherwise truncate or replace before the run reads it; false with the
// option named in error. The object file is found as the programmer finds
// it: the first candidate name that holds a regular file, as typed, then
// ignoring case. An output that exists is compared with it by device and
// inode, one that does not by its path.
bool OutputsApartFromObjectFile(const SimSettings& settings,
                                const std::vector<std::string>& objectFileCandidates,
                                std::string& error);

}  // namespace isp84
