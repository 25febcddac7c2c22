// Writes the benchmark's full-chip object file to standard output, for
// realtime_cpu.sh to program with the real isp84.
#include <cstdio>
#include <string>

#include "full_chip_file.h"

int main() {
  const std::string file = isp84::bench::FullChipFile();
  const bool written = std::fwrite(file.data(), 1, file.size(), stdout) == file.size();
  return written && std::fflush(stdout) == 0 ? 0 : 1;
}
