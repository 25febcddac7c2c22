// Whole runs on the simulated circuit, in-process, for each part: a full
// chip programmed from blank and verified, the same chip verified alone,
// and the check. Each reports the wall time per run against the hardware
// time it simulates, and the full chip where that hardware time goes.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <optional>
#include <string>

#include "full_chip_file.h"
#include "hardware_time.h"
#include "platform/text_object_file.h"
#include "run/run.h"
#include "sim/chip_map.h"

namespace {

using isp84::ChipContents;
using isp84::Mode;
using isp84::Part;
using isp84::Request;

// The hardware time a full chip should take at most, where a goal is set.
std::optional<double> GoalSeconds(const Part& part) {
  if (&part == &isp84::Pic16f84a) return 7;
  if (&part == &isp84::Pic16f628a) return 12;
  if (&part == &isp84::Pic16f877a) return 15;
  if (&part == &isp84::Pic12f675) return 6;
  return std::nullopt;
}

// Named, as a 16F84 or 16F83 must be.
Request RequestFor(const Part& part, Mode mode) {
  return {.mode = mode, .file = "chip", .part = &part};
}

// A full chip of the part, programmed from blank, as it leaves the factory.
ChipContents Programmed(const Part& part, const std::string& file) {
  isp84::TextObjectFile objectFile(file);
  return isp84::testing::RunSimulated({.chip = isp84::FactoryChip(part), .objectFile = &objectFile},
                                      RequestFor(part, Mode::Program))
      .chip;
}

// The run's exit code is what the mode gives on that chip: the check of a
// blank chip says that every word reads 3FFF.
bool Succeeded(Mode mode, int exitCode) {
  return exitCode == 0 || (mode == Mode::Check && exitCode == 3);
}

void Measure(benchmark::State& state, const Part& part, Mode mode, bool programmed) {
  const std::string file = isp84::bench::FullChipFile(part);
  const ChipContents chip = programmed ? Programmed(part, file) : isp84::FactoryChip(part);
  const Request request = RequestFor(part, mode);
  double simulatedSeconds = 0;
  double wallSeconds = 0;
  for (auto _ : state) {
    isp84::TextObjectFile objectFile(file);
    double wall = 0;
    const auto run = isp84::testing::RunSimulated(
        {.chip = chip, .objectFile = &objectFile}, [&](const isp84::Platform& platform) {
          const auto start = std::chrono::steady_clock::now();
          const int exitCode = isp84::RunProgrammer(platform, request);
          wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          return exitCode;
        });
    if (!Succeeded(mode, run.exitCode)) state.SkipWithError("the run failed");
    state.SetIterationTime(wall);
    simulatedSeconds += static_cast<double>(run.nanoseconds) * 1e-9;
    wallSeconds += wall;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["simulated_s"] = simulatedSeconds / iterations;
  // How much faster than the hardware itself.
  state.counters["speedup"] = simulatedSeconds / wallSeconds;
  // The hardware time once more with its breakdown: a traced run, so not
  // the one timed.
  isp84::TextObjectFile objectFile(file);
  int exitCode = 0;
  const isp84::bench::HardwareTime time = isp84::bench::MeasureHardwareTime(
      {.chip = chip, .objectFile = &objectFile}, request, exitCode);
  if (!Succeeded(mode, exitCode)) state.SkipWithError("the traced run failed");
  state.counters["cycles_s"] = time.cycles;
  state.counters["waits_s"] = time.waits;
  state.counters["traffic_s"] = time.traffic;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void FullChip(benchmark::State& state, const Part* part) {
  Measure(state, *part, Mode::Program, false);
  if (const auto goal = GoalSeconds(*part)) state.counters["goal_s"] = *goal;
}
void VerifyFullChip(benchmark::State& state, const Part* part) {
  Measure(state, *part, Mode::Verify, true);
}
void Check(benchmark::State& state, const Part* part) {
  Measure(state, *part, Mode::Check, false);
}

}  // namespace

int main(int argc, char** argv) {
  for (const auto& [name, function] :
       {std::pair{"FullChip", &FullChip}, {"VerifyFullChip", &VerifyFullChip}, {"Check", &Check}}) {
    for (const Part* part : isp84::Parts) {
      benchmark::RegisterBenchmark((std::string(name) + "/" + std::string(part->name)).c_str(),
                                   function, part)
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime();
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
