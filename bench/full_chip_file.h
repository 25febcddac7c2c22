#pragma once

#include <string>

#include "chip/part.h"

namespace isp84::bench {

// An object file that names every cell of the part: its program words, the
// 4 ID locations, the configuration word and its EE bytes, in records of
// eight words, with an end record.
std::string FullChipFile(const Part& part = Pic16c84);

}  // namespace isp84::bench
