#pragma once

#include <string>

namespace isp84::bench {

// An object file that names every cell of the chip: 1024 program words, 4 ID
// locations, the configuration word and 64 EE bytes, in records of eight
// words, with an end record.
std::string FullChipFile();

}  // namespace isp84::bench
