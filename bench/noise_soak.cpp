// The soak of a noisy cable: for each kind of noise and each rate, many
// seeded full-chip sessions of each part, each outcome sorted into a success
// with the chip holding the file, a failure reported, or a false success
// (exit 0 while the chip differs); among the failures, false alarms: the
// chip holds the file all the same. Every false success is listed with its
// seed, to replay with isp84-sim --noise KIND=RATE --seed N.
//
//   noise_soak [SESSIONS] [--rates KIND] [--file FILE]
//
//   SESSIONS      per kind, rate and part (default 625: 10,000 per kind)
//   --rates KIND  only that kind (read, write or clock), at the finer
//                 sweep 1e-5, 3e-5, 1e-4, 3e-4, listing each false alarm
//                 (a failure whose chip holds the file) with its seed
//   --file FILE   that object file instead of the full chip file
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <sstream>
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
constexpr double SweptRates[] = {1e-5, 3e-5, 1e-4, 3e-4};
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
  int falseAlarms = 0;     // failed, and the chip holds the file
  int quietFailures = 0;   // failed with no fault injected
  int harmlessFaults = 0;  // faults injected, and still a success
};

int Usage() {
  std::fprintf(stderr,
               "usage: noise_soak [SESSIONS per kind, rate and part] [--rates read|write|clock] "
               "[--file FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int sessions = 625;
  std::span<const Kind> kinds = Kinds;
  std::span<const double> rates = Rates;
  std::optional<std::string> file;
  for (int i = 1; i < argc; ++i) {
    const std::string_view text = argv[i];
    if (text == "--rates" && i + 1 < argc) {
      const std::string_view kind = argv[++i];
      const auto named =
          std::ranges::find_if(Kinds, [kind](const Kind& k) { return k.name == kind; });
      if (named == std::end(Kinds)) return Usage();
      kinds = std::span<const Kind>(named, 1);
      rates = SweptRates;
    } else if (text == "--file" && i + 1 < argc) {
      std::ifstream in(argv[++i], std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      if (!in) return Usage();
      file = bytes.str();
    } else {
      const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), sessions);
      if (status != std::errc() || end != text.data() + text.size() || sessions < 1) return Usage();
    }
  }
  std::vector<Job> jobs;
  for (const Kind& kind : kinds)
    for (double rate : rates)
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
        outcomes[i] = isp84::bench::RunNoisySession(*jobs[i].part, noise, file);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  std::printf("%-6s %-6s %9s %9s %9s %9s %9s %9s %9s\n", "kind", "rate", "sessions", "success",
              "failed", "false-ok", "false-alm", "no-fault", "harmless");
  const std::size_t perRate = std::size(SoakedParts) * static_cast<std::size_t>(sessions);
  int falseSuccesses = 0;
  for (std::size_t first = 0; first < jobs.size(); first += perRate) {
    Tally tally;
    for (std::size_t i = first; i < first + perRate; ++i) {
      const auto& outcome = outcomes[i];
      ++tally.sessions;
      if (outcome.exitCode != 0) {
        ++tally.failures;
        if (outcome.chipHoldsFile) ++tally.falseAlarms;
        if (outcome.faults == 0) ++tally.quietFailures;
      } else if (outcome.chipHoldsFile) {
        ++tally.successes;
        if (outcome.faults > 0) ++tally.harmlessFaults;
      } else {
        ++tally.falseSuccesses;
      }
    }
    std::printf("%-6s %-6.0e %9d %9d %9d %9d %9d %9d %9d\n", jobs[first].kind->name,
                jobs[first].rate, tally.sessions, tally.successes, tally.failures,
                tally.falseSuccesses, tally.falseAlarms, tally.quietFailures, tally.harmlessFaults);
    falseSuccesses += tally.falseSuccesses;
  }
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const auto& outcome = outcomes[i];
    if (outcome.exitCode != 0 && outcome.chipHoldsFile && rates.size() == std::size(SweptRates)) {
      std::printf("false alarm: --socket %s --noise %s=%g --seed %llu (%lld faults)\n",
                  std::string(jobs[i].part->name).c_str(), jobs[i].kind->name, jobs[i].rate,
                  static_cast<unsigned long long>(jobs[i].seed),
                  static_cast<long long>(outcome.faults));
    }
    if (outcome.exitCode == 0 && !outcome.chipHoldsFile) {
      std::printf("false success: --socket %s --noise %s=%g --seed %llu (%lld faults)\n",
                  std::string(jobs[i].part->name).c_str(), jobs[i].kind->name, jobs[i].rate,
                  static_cast<unsigned long long>(jobs[i].seed),
                  static_cast<long long>(outcome.faults));
    }
  }
  return falseSuccesses == 0 ? 0 : 1;
}
