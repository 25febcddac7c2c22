// Whole runs on the simulated circuit, in-process, for each part: a full
// chip programmed from blank and verified, the same chip verified alone,
// and the check. Each reports the wall time per run against the hardware
// time it simulates.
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
#include "testing/memory_state_files.h"

namespace {

using isp84::Mode;
using isp84::Part;

struct Seconds {
  double simulated;
  double wall;
};

// One run of the mode on a chip of the part that starts blank, or holding
// the full chip file; only the mode's own run is timed.
Seconds RunOnce(const Part& part, Mode mode, bool programmed, benchmark::State& state) {
  const std::string file = isp84::bench::FullChipFile(part);
  isp84::SimSettings settings;
  settings.socket = &part;
  std::string error;
  const auto session = isp84::SimSession::Create(settings, error);
  isp84::testing::DiscardingConsole console;
  isp84::TextObjectFile objectFile(file);
  isp84::testing::MemoryFileWriter files;
  isp84::testing::MemoryStateFiles saved;
  const isp84::Platform platform{
      session->port(), session->clock(), session->stop(), console, objectFile, files, saved};
  // Named, as a 16F84 or 16F83 must be.
  if (programmed) isp84::RunProgrammer(platform, {.file = "chip", .part = &part});
  const int64_t start = session->nanoseconds();
  const auto wallStart = std::chrono::steady_clock::now();
  const int exitCode =
      isp84::RunProgrammer(platform, {.mode = mode, .file = "chip", .part = &part});
  // The check of a blank chip says that every word reads 3FFF.
  if (exitCode != 0 && !(mode == Mode::Check && exitCode == 3)) {
    state.SkipWithError("the run failed");
  }
  return {static_cast<double>(session->nanoseconds() - start) * 1e-9,
          std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count()};
}

void Measure(benchmark::State& state, const Part& part, Mode mode, bool programmed) {
  double simulatedSeconds = 0;
  double wallSeconds = 0;
  for (auto _ : state) {
    const Seconds seconds = RunOnce(part, mode, programmed, state);
    state.SetIterationTime(seconds.wall);
    simulatedSeconds += seconds.simulated;
    wallSeconds += seconds.wall;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["simulated_s"] = simulatedSeconds / iterations;
  // How much faster than the hardware itself.
  state.counters["speedup"] = simulatedSeconds / wallSeconds;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void FullChip(benchmark::State& state, const Part* part) {
  Measure(state, *part, Mode::Program, false);
}
void VerifyFullChip(benchmark::State& state, const Part* part) {
  Measure(state, *part, Mode::Verify, true);
}
void Check(benchmark::State& state, const Part* part) {
  Measure(state, *part, Mode::Check, false);
}

#define ISP84_EACH_PART(function)                           \
  BENCHMARK_CAPTURE(function, PIC16C84, &isp84::Pic16c84)   \
      ->Unit(benchmark::kMillisecond)                       \
      ->UseManualTime();                                    \
  BENCHMARK_CAPTURE(function, PIC16F84A, &isp84::Pic16f84a) \
      ->Unit(benchmark::kMillisecond)                       \
      ->UseManualTime();                                    \
  BENCHMARK_CAPTURE(function, PIC16F84, &isp84::Pic16f84)   \
      ->Unit(benchmark::kMillisecond)                       \
      ->UseManualTime();                                    \
  BENCHMARK_CAPTURE(function, PIC16F83, &isp84::Pic16f83)   \
      ->Unit(benchmark::kMillisecond)                       \
      ->UseManualTime()

ISP84_EACH_PART(FullChip);
ISP84_EACH_PART(VerifyFullChip);
ISP84_EACH_PART(Check);

}  // namespace

BENCHMARK_MAIN();
