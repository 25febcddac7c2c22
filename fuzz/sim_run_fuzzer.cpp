#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/sim_run_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  isp84::fuzz::FuzzSimulatedRun({reinterpret_cast<const char*>(data), size});
  return 0;
}
