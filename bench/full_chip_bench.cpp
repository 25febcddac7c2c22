// Programs and verifies a whole PIC16C84 on the simulated circuit, in-process:
// the wall time per chip against the hardware time it simulates.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "run/run.h"
#include "sim/sim_session.h"
#include "testing/discarding_console.h"
#include "testing/memory_file_writer.h"
#include "testing/memory_object_file.h"

namespace {

std::string Record(int byteAddress, const std::string& data) {
  char head[16];
  std::snprintf(head, sizeof head, ":%02X%04X00", static_cast<unsigned>(data.size() / 2),
                static_cast<unsigned>(byteAddress));
  return head + data + "00\r\n";  // the record checksum is never read
}

std::string WordText(int word) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X", word & 0xFF, (word >> 8) & 0xFF);
  return text;
}

// Every cell: 1024 program words, 4 ID locations, the configuration word and
// 64 EE bytes, in records of eight words.
std::string FullChipFile() {
  std::string file;
  for (int address = 0; address < 0x400; address += 8) {
    std::string data;
    for (int i = 0; i < 8; ++i) data += WordText((address + i) * 7 & 0x3FFF);
    file += Record(address * 2, data);
  }
  file += Record(0x4000, WordText(1) + WordText(2) + WordText(0xA) + WordText(0xF));
  file += Record(0x400E, WordText(0x3FF9));
  for (int address = 0x2100; address < 0x2140; address += 8) {
    std::string data;
    for (int i = 0; i < 8; ++i) data += WordText((address + i) & 0xFF);
    file += Record(address * 2, data);
  }
  return file + ":00000001FF\r\n";
}

void FullChip(benchmark::State& state) {
  const std::string file = FullChipFile();
  double simulatedSeconds = 0;
  double wallSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    const auto session = isp84::SimSession::Create({}, error);
    isp84::testing::DiscardingConsole console;
    isp84::testing::MemoryObjectFile objectFile(file);
    isp84::testing::MemoryFileWriter files;
    const int exitCode = isp84::RunProgrammer(
        {session->port(), session->clock(), console, objectFile, files}, {"chip"});
    if (exitCode != 0) state.SkipWithError("the run failed");
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulatedSeconds += static_cast<double>(session->nanoseconds()) * 1e-9;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["simulated_s"] = simulatedSeconds / iterations;
  // How much faster than the hardware itself.
  state.counters["speedup"] = simulatedSeconds / wallSeconds;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(FullChip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
