// The soak of a noisy cable: for each kind of noise and each rate, many
// seeded full-chip sessions of each part, each outcome sorted into a success
// with the chip holding the file, a failure reported, or a false success
// (exit 0 while the chip differs). Every false success is listed with its
// seed, to replay with isp84-sim --noise KIND=RATE --seed N.
//
//   noise_soak [SESSIONS]   SESSIONS per kind, rate and part (default 625:
//                           10,000 per kind)
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "noisy_session.h"

namespace {

using isp84::NoiseRates;
using isp84::Part;

struct Kind {
  const char* name;
  double NoiseRates::*rate;
};
constexpr Kind Kinds[] = {
    {"read", &NoiseRates::read}, {"write", &NoiseRates::write}, {"clock", &NoiseRates::clock}};
constexpr double Rates[] = {1e-6, 1e-5, 1e-4, 1e-3};
constexpr const Part* SoakedParts[] = {&isp84::Pic16c84, &isp84::Pic16f84a, &isp84::Pic16f84,
                                       &isp84::Pic16f83};
constexpr int Threads = 2;

struct Job {
  const Kind* kind;
  double rate;
  const Part* part;
  uint64_t seed;
};

struct Tally {
  int sessions = 0;
  int successes = 0;
  int failures = 0;
  int falseSuccesses = 0;
  int quietFailures = 0;   // failed with no fault injected: a false alarm
  int harmlessFaults = 0;  // faults injected, and still a success
};

}  // namespace

int main(int argc, char** argv) {
  int sessions = 625;
  if (argc > 1) {
    const std::string_view text = argv[1];
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), sessions);
    if (status != std::errc() || end != text.data() + text.size() || sessions < 1) {
      std::fprintf(stderr, "usage: noise_soak [SESSIONS per kind, rate and part]\n");
      return 2;
    }
  }
  std::vector<Job> jobs;
  for (const Kind& kind : Kinds)
    for (double rate : Rates)
      for (const Part* part : SoakedParts)
        for (int seed = 1; seed <= sessions; ++seed)
          jobs.push_back({&kind, rate, part, static_cast<uint64_t>(seed)});

  std::vector<isp84::bench::NoisySessionOutcome> outcomes(jobs.size());
  std::atomic<std::size_t> next = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; ++t) {
    threads.emplace_back([&] {
      for (std::size_t i = next++; i < jobs.size(); i = next++) {
        NoiseRates noise{.seed = jobs[i].seed};
        noise.*jobs[i].kind->rate = jobs[i].rate;
        outcomes[i] = isp84::bench::RunNoisySession(*jobs[i].part, noise);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  std::printf("%-6s %-6s %9s %9s %9s %9s %9s %9s\n", "kind", "rate", "sessions", "success",
              "failed", "false-ok", "false-alm", "harmless");
  const std::size_t perRate = std::size(SoakedParts) * static_cast<std::size_t>(sessions);
  int falseSuccesses = 0;
  for (std::size_t first = 0; first < jobs.size(); first += perRate) {
    Tally tally;
    for (std::size_t i = first; i < first + perRate; ++i) {
      const auto& outcome = outcomes[i];
      ++tally.sessions;
      if (outcome.exitCode != 0) {
        ++tally.failures;
        if (outcome.faults == 0) ++tally.quietFailures;
      } else if (outcome.chipHoldsFile) {
        ++tally.successes;
        if (outcome.faults > 0) ++tally.harmlessFaults;
      } else {
        ++tally.falseSuccesses;
      }
    }
    std::printf("%-6s %-6.0e %9d %9d %9d %9d %9d %9d\n", jobs[first].kind->name, jobs[first].rate,
                tally.sessions, tally.successes, tally.failures, tally.falseSuccesses,
                tally.quietFailures, tally.harmlessFaults);
    falseSuccesses += tally.falseSuccesses;
  }
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const auto& outcome = outcomes[i];
    if (outcome.exitCode == 0 && !outcome.chipHoldsFile) {
      std::printf("false success: --socket %s --noise %s=%g --seed %llu (%lld faults)\n",
                  std::string(jobs[i].part->name).c_str(), jobs[i].kind->name, jobs[i].rate,
                  static_cast<unsigned long long>(jobs[i].seed),
                  static_cast<long long>(outcome.faults));
    }
  }
  return falseSuccesses == 0 ? 0 : 1;
}
