// Writes the benchmark's full-chip object file of the part named (default
// the PIC16C84) to standard output, for realtime_cpu.sh and sim_process_time.sh.
#include <cstdio>
#include <string>

#include "chip/part.h"
#include "full_chip_file.h"

int main(int argc, char** argv) {
  std::string error;
  const isp84::Part* part = argc > 1 ? isp84::FindPart(argv[1], error) : &isp84::Pic16c84;
  if (part == nullptr) {
    std::fprintf(stderr, "full_chip_hex: %s\n", error.c_str());
    return 2;
  }
  const std::string file = isp84::bench::FullChipFile(*part);
  const bool written = std::fwrite(file.data(), 1, file.size(), stdout) == file.size();
  return written && std::fflush(stdout) == 0 ? 0 : 1;
}
