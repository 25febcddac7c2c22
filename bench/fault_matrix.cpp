// The fault matrix: whole sessions in-process, in simulated time, with one
// fault placed at every position of a small session, with two faults in two
// different passes, with a VDD switch that does not cut (on the parts
// entered Vpp first), and with random noise, over every part and the modes
// program (with a file that leaves protection off, and with one that asks
// for it, which the run writes last), --verify (on a chip that holds the
// file, and on one that differs from it in one bit or in many bits of one
// word), --read and --erase. Each
// session is sorted into exit 0 with the promise kept, a failure reported, a
// false success (exit 0 while the chip does not hold the file, the file
// read does not hold the chip, or a cell is not blank) and, among the
// failures, a false alarm (no fault injected, on a case that should
// succeed). On a part with a factory calibration, every session, whatever
// its exit code, is also judged on it: on the chip as found, or put back
// from the state file by the next run. On such a part, program and erase
// sessions start on each chip of Starts (other words, blank, as the factory
// left it, near-blank), each a row of its own ("program:blank"). Exits 1 when any false success or
// lost calibration is found; the first of each row
// is listed (up to --show, default 100) with the isp84-sim command line that
// replays it.
//
//   fault_matrix [--full] [--stride N] [--pairs N] [--soak N]
//                [--only single|pairs|resid|soak] [--seed N] [--threads N]
//                [--files DIR] [--show N] [--part PART]... [--mode MODE]...
//                [--start START]...
//
//   --stride N  one single fault in every N positions (default 64; --full 1)
//   --pairs N   pairs per class, mode and part: all of them when there are
//               no more, else a seeded sample of N (default 200; --full 100000)
//   --only resid  only the VDD switch that does not cut: on the parts
//               entered Vpp first, a chip that runs with MCLR off and VDD
//               left at a residual at every switch-off or at one
//   --soak N    noisy sessions per kind, rate, file style, mode and part
//               (default 1; --full 40)
//   --files DIR where the files of the listed false successes are written
//               for their replay (default /tmp/fault_matrix)
//   --part PART, --mode MODE  only those parts, only those modes (program,
//               protect, verify, verify-1bit, verify-nbits, read, erase)
//   --start START  only those starts of program and erase sessions (other,
//               blank, factory, near-blank)
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "fault_cases.h"
#include "noisy_session.h"
#include "sim/chip_map.h"
#include "testing/chip_holds_file.h"

namespace isp84::bench {
namespace {

using FaultKind = PlacedFault::Kind;

// A part as its rows and its replay name it.
struct PartName {
  const Part* part;
  std::string name;
};

struct ModeCase {
  const char* name;
  Mode mode;
  uint16_t change;        // Verify: the bits of one file word the chip holds flipped
  bool protects = false;  // Program: the file asks for protection, written last
  bool mustFail = false;  // a fault no run can get past, such as a chip never reached
};
constexpr ModeCase Modes[] = {{"program", Mode::Program, 0},
                              {"protect", Mode::Program, 0, true},
                              {"verify", Mode::Verify, 0},
                              {"verify-1bit", Mode::Verify, 1},
                              {"verify-nbits", Mode::Verify, 0x2DB6},
                              {"read", Mode::Read, 0},
                              {"erase", Mode::Erase, 0}};

struct FaultClass {
  const char* name;
  FaultKind kind;
};
constexpr FaultClass FaultClasses[] = {{"latch", FaultKind::Latch},
                                       {"read", FaultKind::Read},
                                       {"clock+", FaultKind::ClockPlus},
                                       {"clock-", FaultKind::ClockMinus}};

struct NoiseKind {
  const char* name;
  NoiseRates rates;  // at rate 1, scaled
};
constexpr NoiseKind NoiseKinds[] = {{"read", {.read = 1}},
                                    {"write", {.write = 1}},
                                    {"clock", {.clock = 1}},
                                    {"all", {.read = 1, .write = 1, .clock = 1}}};
constexpr double Rates[] = {1e-6, 1e-5, 1e-4, 1e-3};

struct Settings {
  int64_t stride = 64;
  int64_t pairs = 200;
  int soak = 1;
  std::string only;
  uint64_t seed = 1;
  int threads = 2;
  std::string files = "/tmp/fault_matrix";
  std::size_t show = 100;
  std::vector<PartName> parts;      // every part of the table unless --part names some
  std::vector<std::string> modes;   // every mode unless --mode names some
  std::vector<std::string> starts;  // every start unless --start names some

  bool Runs(const ModeCase& mode) const {
    return modes.empty() || std::ranges::find(modes, mode.name) != modes.end();
  }
  // A mode that writes starts on each chip; the others on a chip of the file.
  bool Runs(const ModeCase& mode, const StartCase& start) const {
    const bool writes = mode.mode == Mode::Program || mode.mode == Mode::Erase;
    if (!writes) return start.start == Start::Other;
    return starts.empty() || std::ranges::find(starts, start.name) != starts.end();
  }
};

// A mode on a start, as its rows name it.
struct RowCase {
  ModeCase mode;
  StartCase start;

  // The other starts are for a part with a factory calibration, whose
  // chips never start blank: on the others they are the chip of other words
  // again, or one that nothing tells from an empty socket.
  bool On(const Part& part) const { return start.start == Start::Other || part.calibration; }

  std::string Name() const {
    return start.start == Start::Other ? mode.name : std::string(mode.name) + ":" + start.name;
  }
};

struct Tally {
  int64_t sessions = 0;
  int64_t kept = 0;
  int64_t failed = 0;
  int64_t falseSuccesses = 0;
  int64_t falseAlarms = 0;
  int64_t calibrationsLost = 0;  // whatever the exit code
};

struct Finding {
  const char* what;  // "false success" or "calibration lost"
  std::string where;
  SessionCase session;
};

// The case a mode starts from: the chip and file of its sessions.
SessionCase BaseCase(const Part& part, const RowCase& row, const std::string& file,
                     int32_t changedWord, uint64_t seed) {
  const ModeCase& mode = row.mode;
  const ChipContents other = StartChip(part, row.start.start, seed);
  SessionCase c{.part = &part, .mode = mode.mode};
  if (mode.mode == Mode::Program) {
    c.file = file;
    c.chip = other;
  } else if (mode.mode == Mode::Verify) {
    c.file = file;
    c.chip = testing::ChipWithFile(other, file);
    c.chip->program[static_cast<std::size_t>(changedWord)] ^= mode.change;
  } else if (mode.mode == Mode::Read) {
    c.chip = testing::ChipWithFile(FactoryChip(part), file);
  } else {
    c.chip = other;
  }
  return c;
}

bool ShouldSucceed(const ModeCase& mode) {
  return mode.change == 0 && !mode.mustFail;
}

class Matrix {
 public:
  explicit Matrix(const Settings& settings) : settings_(settings) {}

  // Runs count sessions, the ith made by make, and adds the row.
  void Run(const std::string& section, const std::string& kind, const RowCase& row,
           const PartName& part, int64_t count, const std::function<SessionCase(int64_t)>& make) {
    const ModeCase& mode = row.mode;
    const std::string name = row.Name();
    Tally tally;
    std::mutex mutex;
    std::atomic<int64_t> next = 0;
    const auto work = [&] {
      Tally own;
      for (int64_t i = next++; i < count; i = next++) {
        SessionCase session = make(i);
        const SessionOutcome outcome = RunSessionCase(session);
        ++own.sessions;
        const auto list = [&](const char* what) {
          const std::lock_guard lock(mutex);
          if (findings_.size() < settings_.show) {
            findings_.push_back(
                {what, section + " " + kind + " " + name + " " + part.name, session});
          }
        };
        // The first of each row is listed, as far as --show allows.
        if (!outcome.calibrationKept && own.calibrationsLost++ == 0) list("calibration lost");
        if (outcome.exitCode != 0) {
          ++own.failed;
          if (outcome.faults == 0 && ShouldSucceed(mode)) ++own.falseAlarms;
        } else if (outcome.promiseKept) {
          ++own.kept;
        } else {
          if (own.falseSuccesses++ == 0) list("false success");
        }
      }
      const std::lock_guard lock(mutex);
      tally.sessions += own.sessions;
      tally.kept += own.kept;
      tally.failed += own.failed;
      tally.falseSuccesses += own.falseSuccesses;
      tally.falseAlarms += own.falseAlarms;
      tally.calibrationsLost += own.calibrationsLost;
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < settings_.threads; ++t) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
    std::printf("%-6s %-6s %-20s %-7s %9lld %9lld %9lld %9lld %9lld %9lld\n", section.c_str(),
                kind.c_str(), name.c_str(), part.name.c_str(),
                static_cast<long long>(tally.sessions), static_cast<long long>(tally.kept),
                static_cast<long long>(tally.failed), static_cast<long long>(tally.falseSuccesses),
                static_cast<long long>(tally.falseAlarms),
                static_cast<long long>(tally.calibrationsLost));
    std::fflush(stdout);
    Tally& total = totals_[section + " " + kind + " " + name];
    total.sessions += tally.sessions;
    total.kept += tally.kept;
    total.failed += tally.failed;
    total.falseSuccesses += tally.falseSuccesses;
    total.falseAlarms += tally.falseAlarms;
    total.calibrationsLost += tally.calibrationsLost;
    falseSuccesses_ += tally.falseSuccesses;
    calibrationsLost_ += tally.calibrationsLost;
  }

  // The rows summed over the parts.
  void PrintTotals() const {
    std::printf("\nall parts:\n");
    for (const auto& [row, tally] : totals_) {
      std::printf("%-34s %10lld %9lld %9lld %9lld %9lld %9lld\n", row.c_str(),
                  static_cast<long long>(tally.sessions), static_cast<long long>(tally.kept),
                  static_cast<long long>(tally.failed),
                  static_cast<long long>(tally.falseSuccesses),
                  static_cast<long long>(tally.falseAlarms),
                  static_cast<long long>(tally.calibrationsLost));
    }
  }

  int64_t falseSuccesses() const { return falseSuccesses_; }
  int64_t calibrationsLost() const { return calibrationsLost_; }
  const std::vector<Finding>& findings() const { return findings_; }

 private:
  const Settings& settings_;
  std::vector<Finding> findings_;
  std::map<std::string, Tally> totals_;
  int64_t falseSuccesses_ = 0;
  int64_t calibrationsLost_ = 0;
};

// The positions of the kind's events in each pass of the clean session: a
// pass starts where MCLR rises to the programming voltage.
std::vector<std::pair<int64_t, int64_t>> Passes(const SessionOutcome& clean, FaultKind kind) {
  std::vector<std::pair<int64_t, int64_t>> passes;
  int64_t first = 1;
  for (const CircuitEvents& rise : clean.eventsAtVppRises) {
    if (rise.Of(kind) >= first) passes.emplace_back(first, rise.Of(kind));
    first = rise.Of(kind) + 1;
  }
  if (clean.events.Of(kind) >= first) passes.emplace_back(first, clean.events.Of(kind));
  return passes;
}

// Every pair of positions in two different passes when there are no more
// than limit, else limit pairs drawn with the seed.
std::vector<std::pair<int64_t, int64_t>> PairsOfPositions(
    const std::vector<std::pair<int64_t, int64_t>>& passes, int64_t limit, uint64_t seed) {
  int64_t total = 0;
  int64_t all = 0;
  for (const auto& [first, last] : passes) {
    all += total * (last - first + 1);
    total += last - first + 1;
  }
  std::vector<std::pair<int64_t, int64_t>> pairs;
  if (all <= limit) {
    for (std::size_t a = 0; a < passes.size(); ++a)
      for (std::size_t b = a + 1; b < passes.size(); ++b)
        for (int64_t p = passes[a].first; p <= passes[a].second; ++p)
          for (int64_t q = passes[b].first; q <= passes[b].second; ++q) pairs.emplace_back(p, q);
    return pairs;
  }
  const auto passOf = [&](int64_t position) {
    std::size_t pass = 0;
    while (position > passes[pass].second) ++pass;
    return pass;
  };
  std::mt19937_64 random(seed);
  while (static_cast<int64_t>(pairs.size()) < limit) {
    // Positions counted across the passes' events only.
    const auto pick = [&] {
      int64_t n = static_cast<int64_t>(random() % static_cast<uint64_t>(total));
      for (const auto& [first, last] : passes) {
        if (n <= last - first) return first + n;
        n -= last - first + 1;
      }
      return int64_t{0};
    };
    int64_t p = pick();
    int64_t q = pick();
    if (passOf(p) == passOf(q)) continue;
    if (p > q) std::swap(p, q);
    pairs.emplace_back(p, q);
  }
  return pairs;
}

// The position of the ith single fault: one drawn with the seed in each
// window of stride positions, so that a stride does not keep to one bit of
// every frame.
int64_t PositionInWindow(int64_t i, const Settings& settings, int64_t events) {
  std::mt19937_64 random(settings.seed ^ static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15u);
  const int64_t first = 1 + i * settings.stride;
  const auto offset = static_cast<int64_t>(random() % static_cast<uint64_t>(settings.stride));
  return std::min(first + offset, events);
}

// Every row the settings run, modes first.
std::vector<RowCase> Rows(const Settings& settings) {
  std::vector<RowCase> rows;
  for (const ModeCase& mode : Modes) {
    if (!settings.Runs(mode)) continue;
    for (const StartCase& start : Starts) {
      if (settings.Runs(mode, start)) rows.push_back({mode, start});
    }
  }
  return rows;
}

void PlacedSections(Matrix& matrix, const Settings& settings) {
  for (const RowCase& row : Rows(settings)) {
    const ModeCase& mode = row.mode;
    for (const PartName& part : settings.parts) {
      if (!row.On(*part.part)) continue;
      const std::string file =
          SmallFile(*part.part, mode.protects, row.start.start == Start::Factory);
      const SessionCase base = BaseCase(*part.part, row, file, SmallFileRunWord, settings.seed);
      const SessionOutcome clean = RunSessionCase(base);
      if ((clean.exitCode == 0) != ShouldSucceed(mode) ||
          clean.promiseKept != ShouldSucceed(mode)) {
        std::printf("note: the clean %s session on the %s ends with %d\n", row.Name().c_str(),
                    part.name.c_str(), clean.exitCode);
      }
      for (const FaultClass& fault : FaultClasses) {
        const int64_t events = clean.events.Of(fault.kind);
        if (settings.only.empty() || settings.only == "single") {
          matrix.Run("single", fault.name, row, part,
                     (events + settings.stride - 1) / settings.stride, [&](int64_t i) {
                       SessionCase c = base;
                       c.placed = {{fault.kind, PositionInWindow(i, settings, events)}};
                       return c;
                     });
        }
        if (settings.only.empty() || settings.only == "pairs") {
          const auto pairs =
              PairsOfPositions(Passes(clean, fault.kind), settings.pairs, settings.seed);
          matrix.Run("pairs", fault.name, row, part, static_cast<int64_t>(pairs.size()),
                     [&](int64_t i) {
                       SessionCase c = base;
                       const auto& [p, q] = pairs[static_cast<std::size_t>(i)];
                       c.placed = {{fault.kind, p}, {fault.kind, q}};
                       return c;
                     });
        }
      }
    }
  }
}

// A VDD switch that does not cut: on each part entered Vpp first, a chip
// that runs its own program with MCLR off, with VDD kept at each residual at
// every switch-off and at each one alone. Below the power-on reset level
// the run must succeed; from it on the chip is not reached, and the run must
// fail, never succeed.
void ResidualSection(Matrix& matrix, const Settings& settings) {
  for (const ModeCase& mode : Modes) {
    // A chip that holds the file cannot lock it out: verify has no such case.
    if (!settings.Runs(mode) || mode.mode == Mode::Verify) continue;
    for (const PartName& part : settings.parts) {
      if (part.part->entry != Entry::VppFirst) continue;
      const std::string file = SmallFile(*part.part, mode.protects);
      const StartCase& other = Starts[0];
      SessionCase base = BaseCase(*part.part, {mode, other}, file, SmallFileRunWord, settings.seed);
      base.vddSwitch = true;
      base.chip->config = LockingConfig(*part.part, base.chip->config);
      const auto switchOffs = static_cast<int64_t>(RunSessionCase(base).eventsAtVppRises.size());
      const double level = part.part->silicon.powerOnResetVolts;
      for (const double residual : {level / 2, level, 1.31, 2.40}) {
        char kind[16];
        std::snprintf(kind, sizeof kind, "%.3gV", residual);
        const RowCase judged{{mode.name, mode.mode, mode.change, mode.protects, residual >= level},
                             other};
        // Position 0 is every switch-off; one past the last finds none.
        matrix.Run("resid", kind, judged, part, switchOffs + 2, [&](int64_t at) {
          SessionCase c = base;
          c.faults = {.residualVdd = residual, .residualAt = at};
          return c;
        });
      }
    }
  }
}

void SoakSection(Matrix& matrix, const Settings& settings) {
  const int64_t perRow =
      static_cast<int64_t>(std::size(Rates) * std::size(FileStyles)) * settings.soak;
  uint64_t row = 0;
  for (const NoiseKind& kind : NoiseKinds) {
    for (const RowCase& rowCase : Rows(settings)) {
      const ModeCase& mode = rowCase.mode;
      for (const PartName& part : settings.parts) {
        if (!rowCase.On(*part.part)) continue;
        ++row;
        matrix.Run("soak", kind.name, rowCase, part, perRow, [&](int64_t i) {
          const double rate = Rates[static_cast<std::size_t>(i) % std::size(Rates)];
          const FileStyle style =
              FileStyles[static_cast<std::size_t>(i) / std::size(Rates) % std::size(FileStyles)];
          // Each row its own seeds, so that the parts do not share their noise.
          const uint64_t seed =
              (settings.seed * 1'000'003 + row) * 1'000'003 + static_cast<uint64_t>(i);
          const SoakFile file = MakeSoakFile(*part.part, style, seed, mode.protects);
          SessionCase c =
              BaseCase(*part.part, rowCase, file.text,
                       static_cast<int32_t>(seed % static_cast<uint64_t>(file.programWords)), seed);
          c.noise = {.read = kind.rates.read * rate,
                     .write = kind.rates.write * rate,
                     .clock = kind.rates.clock * rate,
                     .seed = seed};
          return c;
        });
      }
    }
  }
}

std::string FaultText(const PlacedFault& fault) {
  for (const FaultClass& each : FaultClasses)
    if (each.kind == fault.kind)
      return std::string(each.name) + "@" + std::to_string(fault.position);
  return "";
}

// Writes the finding's files into the directory and returns the command that replays it.
std::string Replay(const Finding& finding, std::size_t number, const std::string& directory) {
  const std::string stem = directory + "/" + std::to_string(number);
  std::ofstream(stem + ".hex", std::ios::binary) << finding.session.file;
  std::ofstream(stem + ".chip.hex", std::ios::binary) << ChipImageText(*finding.session.chip);
  const SessionCase& c = finding.session;
  const std::string part = PartOptionName(*c.part);
  std::string line =
      "cp " + stem + ".chip.hex chip.hex && isp84-sim --socket " + part + " --chip chip.hex";
  for (const PlacedFault& fault : c.placed) line += " --fault " + FaultText(fault);
  if (c.faults.residualVdd > 0) {
    char residual[64];
    std::snprintf(residual, sizeof residual, " --residual-vdd %g@%lld", c.faults.residualVdd,
                  static_cast<long long>(c.faults.residualAt));
    line += c.faults.residualAt != 0 ? residual : std::string(residual, std::strchr(residual, '@'));
  }
  char noise[128];
  const std::pair<const char*, double> rates[] = {
      {"read", c.noise.read}, {"write", c.noise.write}, {"clock", c.noise.clock}};
  for (const auto& [name, rate] : rates) {
    if (rate <= 0) continue;
    std::snprintf(noise, sizeof noise, " --noise %s=%g", name, rate);
    line += noise;
  }
  if (c.noise.Any()) line += " --seed " + std::to_string(c.noise.seed);
  line += std::string(" -- -p ") + part;
  if (c.vddSwitch) line += " --vdd-switch";
  if (c.mode == Mode::Program) line += " " + stem + ".hex";
  if (c.mode == Mode::Verify) line += " --verify " + stem + ".hex";
  if (c.mode == Mode::Read) line += " --read read.hex --force";
  if (c.mode == Mode::Erase) line += " --erase";
  return line;
}

template <typename Number>
bool ParseNumber(const char* text, Number& value) {
  const std::string_view view = text;
  const auto [end, status] = std::from_chars(view.data(), view.data() + view.size(), value);
  return status == std::errc() && end == view.data() + view.size() && value > 0;
}

bool ParseSettings(int argc, char** argv, Settings& settings) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--full") {
      settings.stride = 1;
      settings.pairs = 100'000;
      settings.soak = 40;
      continue;
    }
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    bool good = true;
    if (option == "--stride")
      good = ParseNumber(value, settings.stride);
    else if (option == "--pairs")
      good = ParseNumber(value, settings.pairs);
    else if (option == "--soak")
      good = ParseNumber(value, settings.soak);
    else if (option == "--seed")
      good = ParseNumber(value, settings.seed);
    else if (option == "--threads")
      good = ParseNumber(value, settings.threads);
    else if (option == "--show")
      good = ParseNumber(value, settings.show);
    else if (option == "--part") {
      std::string error;
      const Part* part = FindPart(value, error);
      good = part != nullptr;
      if (good) settings.parts.push_back({part, PartOptionName(*part)});
    } else if (option == "--mode") {
      good = std::ranges::any_of(
          Modes, [&](const ModeCase& mode) { return std::string_view(value) == mode.name; });
      if (good) settings.modes.emplace_back(value);
    } else if (option == "--start") {
      good = std::ranges::any_of(
          Starts, [&](const StartCase& start) { return std::string_view(value) == start.name; });
      if (good) settings.starts.emplace_back(value);
    } else if (option == "--files")
      settings.files = value;
    else if (option == "--only") {
      settings.only = value;
      good = settings.only == "single" || settings.only == "pairs" || settings.only == "resid" ||
             settings.only == "soak";
    } else {
      good = false;
    }
    if (!good) return false;
  }
  if (settings.parts.empty()) {
    for (const Part* part : Parts) settings.parts.push_back({part, PartOptionName(*part)});
  }
  return true;
}

}  // namespace
}  // namespace isp84::bench

int main(int argc, char** argv) {
  using namespace isp84::bench;
  Settings settings;
  if (!ParseSettings(argc, argv, settings)) {
    std::fprintf(stderr,
                 "usage: fault_matrix [--full] [--stride N] [--pairs N] [--soak N]\n"
                 "                    [--only single|pairs|resid|soak] [--seed N] [--threads N]\n"
                 "                    [--files DIR] [--show N] [--part PART]...\n"
                 "                    [--mode MODE]... [--start START]...\n");
    return 2;
  }
  std::printf("%-6s %-6s %-20s %-7s %9s %9s %9s %9s %9s %9s\n", "test", "class", "mode", "part",
              "sessions", "exit0-ok", "failed", "false-ok", "false-alm", "cal-lost");
  Matrix matrix(settings);
  if (settings.only.empty() || settings.only == "single" || settings.only == "pairs") {
    PlacedSections(matrix, settings);
  }
  if (settings.only.empty() || settings.only == "resid") ResidualSection(matrix, settings);
  if (settings.only.empty() || settings.only == "soak") SoakSection(matrix, settings);

  matrix.PrintTotals();
  std::printf("false successes: %lld\n", static_cast<long long>(matrix.falseSuccesses()));
  std::printf("calibrations lost: %lld\n", static_cast<long long>(matrix.calibrationsLost()));
  if (!matrix.findings().empty()) std::filesystem::create_directories(settings.files);
  for (std::size_t i = 0; i < matrix.findings().size(); ++i) {
    const Finding& finding = matrix.findings()[i];
    std::printf("%s (%s): %s\n", finding.what, finding.where.c_str(),
                Replay(finding, i + 1, settings.files).c_str());
  }
  return matrix.falseSuccesses() == 0 && matrix.calibrationsLost() == 0 ? 0 : 1;
}
