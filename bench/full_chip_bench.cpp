// Programs and verifies a whole PIC16C84 on the simulated circuit, in-process:
// the wall time per chip against the hardware time it simulates.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <string>

#include "full_chip_file.h"
#include "platform/text_object_file.h"
#include "run/run.h"
#include "sim/sim_session.h"
#include "testing/discarding_console.h"
#include "testing/memory_file_writer.h"

namespace {

void FullChip(benchmark::State& state) {
  const std::string file = isp84::bench::FullChipFile();
  double simulatedSeconds = 0;
  double wallSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    const auto session = isp84::SimSession::Create({}, error);
    isp84::testing::DiscardingConsole console;
    isp84::TextObjectFile objectFile(file);
    isp84::testing::MemoryFileWriter files;
    const int exitCode = isp84::RunProgrammer(
        {session->port(), session->clock(), session->stop(), console, objectFile, files},
        {.file = "chip"});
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
