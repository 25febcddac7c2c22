#include "sim/sim_options.h"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "cli/command_line.h"
#include "cli/part_option.h"
#include "hexfile/chip_image.h"
#include "sim/sim_clock.h"

namespace isp84 {
namespace {

// The whole text as a number in the base; empty on anything else.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text, int base) {
  Number value{};
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || status != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// The whole text as a chance from 0 to 1 ("1e-4", "0.001"); empty on anything else.
std::optional<double> ParseChance(std::string_view text) {
  double value = 0;
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Written so that NaN fails too.
  if (text.empty() || status != std::errc() || end != text.data() + text.size() ||
      !(value >= 0 && value <= 1)) {
    return std::nullopt;
  }
  return value;
}

std::optional<uint32_t> ParseHex(std::string_view text) {
  if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
  }
  return ParseNumber<uint32_t>(text, 16);
}

std::string HexAddress(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

// Milliseconds of simulated time, as many as its nanoseconds can count.
std::optional<int64_t> ParseMilliseconds(std::string_view text) {
  const auto milliseconds = ParseNumber<int64_t>(text, 10);
  constexpr int64_t Longest = std::numeric_limits<int64_t>::max() / NanosecondsPerMillisecond;
  if (!milliseconds || *milliseconds < 0 || *milliseconds > Longest) {
    return std::nullopt;
  }
  return milliseconds;
}

std::optional<OscillatorMode> ParseOscillator(std::string_view text) {
  using Kind = OscillatorMode::Kind;
  if (text == "ok") {
    return OscillatorMode{Kind::Ok};
  }
  if (text == "high") {
    return OscillatorMode{Kind::High};
  }
  if (text == "low") {
    return OscillatorMode{Kind::Low};
  }
  constexpr std::string_view Stop = "stop=";
  if (!text.starts_with(Stop)) {
    return std::nullopt;
  }
  const auto milliseconds = ParseMilliseconds(text.substr(Stop.size()));
  if (!milliseconds) {
    return std::nullopt;
  }
  return OscillatorMode{Kind::Stop, *milliseconds};
}

bool TakeOscillator(std::string_view value, SimSettings& settings, std::string& error) {
  const auto mode = ParseOscillator(value);
  if (!mode) {
    error = "--oscillator needs ok, high, low or stop=MS, got '" + std::string(value) + "'";
    return false;
  }
  settings.oscillator = *mode;
  return true;
}

std::optional<SignalAt> ParseSignal(std::string_view text) {
  const std::size_t at = text.find('@');
  if (at == std::string_view::npos) {
    return std::nullopt;
  }
  const auto number = StopSignalNamed(text.substr(0, at));
  const auto milliseconds = ParseMilliseconds(text.substr(at + 1));
  if (!number || !milliseconds) {
    return std::nullopt;
  }
  return SignalAt{*number, *milliseconds};
}

bool TakeSignal(std::string_view value, SimSettings& settings, std::string& error) {
  const auto signal = ParseSignal(value);
  if (!signal) {
    error =
        "--signal needs NAME@MS, NAME one of INT, TERM or HUP, got '" + std::string(value) + "'";
    return false;
  }
  settings.signal = *signal;
  return true;
}

bool AddStuckCell(std::string_view text, std::map<int32_t, uint16_t>& stuck, std::string& error) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    error = "--stuck needs ADDR=VALUE, got '" + std::string(text) + "'";
    return false;
  }
  const auto address = ParseHex(text.substr(0, equals));
  const auto value = ParseHex(text.substr(equals + 1));
  if (!address || !value) {
    error = "--stuck needs hexadecimal ADDR=VALUE, got '" + std::string(text) + "'";
    return false;
  }
  if (*address > 0xFFFF) {
    error = "--stuck: " + std::string(text.substr(0, equals)) + " is not a cell of the chip";
    return false;
  }
  if (*value > 0xFFFF) {
    error = "--stuck: value " + std::string(text.substr(equals + 1)) + " is above FFFF";
    return false;
  }
  stuck[static_cast<int32_t>(*address)] = static_cast<uint16_t>(*value);
  return true;
}

bool TakeStuckCell(std::string_view text, SimSettings& settings, std::string& error) {
  return AddStuckCell(text, settings.stuck, error);
}

// IMAGE[:ADDR=VALUE...], comma-separated.
bool TakeSocketSequence(std::string_view list, SimSettings& settings, std::string& error) {
  settings.socketSequence.clear();
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    std::string_view item = list.substr(start, comma - start);
    start = comma + 1;
    const std::size_t colon = std::min(item.find(':'), item.size());
    SequenceChip chip{.image = std::string(item.substr(0, colon))};
    if (chip.image.empty()) {
      error = "--chips needs IMAGE[:ADDR=VALUE...] for each chip, got '" + std::string(list) + "'";
      return false;
    }
    // Each stuck cell as --stuck takes it.
    bool more = colon < item.size();
    std::string_view cells = more ? item.substr(colon + 1) : std::string_view();
    while (more) {
      const std::size_t next = cells.find(':');
      if (!AddStuckCell(cells.substr(0, next), chip.stuck, error)) return false;
      more = next != std::string_view::npos;
      if (more) cells.remove_prefix(next + 1);
    }
    settings.socketSequence.push_back(std::move(chip));
  }
  return true;
}

// The stuck cells against the part in the socket, which may be named after
// them: each must be a cell, and its value must fit the cell.
bool CheckStuckCells(const Part& part, const std::map<int32_t, uint16_t>& stuck,
                     std::string& error) {
  for (const auto& [address, value] : stuck) {
    const std::optional<ChipCell> cell = ChipCellAt(part, address);
    if (!cell) {
      error = "--stuck: " + HexAddress(address) + " is not a cell of the chip";
      return false;
    }
    // The configuration word reads its missing bits as 1s: a value may show them.
    const uint16_t width =
        cell->region == Region::ConfigWord ? WordBits : part.Memory(cell->region).heldBits;
    if ((value & ~width) != 0) {
      error = "--stuck: value " + HexAddress(value) + " is wider than the cell at " +
              HexAddress(address) + " (" + HexAddress(width) + ")";
      return false;
    }
  }
  return true;
}

bool TakeDataLine(std::string_view value, SimSettings& settings, std::string& error) {
  using DataLine = CircuitFaults::DataLine;
  if (value == "stuck-low" || value == "stuck-high") {
    settings.faults.dataLine = value == "stuck-low" ? DataLine::StuckLow : DataLine::StuckHigh;
    return true;
  }
  error = "--data-line needs stuck-low or stuck-high, got '" + std::string(value) + "'";
  return false;
}

bool TakeNoise(std::string_view text, SimSettings& settings, std::string& error) {
  const std::size_t equals = text.find('=');
  const std::string_view kind = text.substr(0, equals);
  double* rate = kind == "read"    ? &settings.noise.read
                 : kind == "write" ? &settings.noise.write
                 : kind == "clock" ? &settings.noise.clock
                                   : nullptr;
  if (equals == std::string_view::npos || rate == nullptr) {
    error = "--noise needs read=RATE, write=RATE or clock=RATE, got '" + std::string(text) + "'";
    return false;
  }
  const auto value = ParseChance(text.substr(equals + 1));
  if (!value) {
    error = "--noise: the rate must be a chance from 0 to 1, got '" +
            std::string(text.substr(equals + 1)) + "'";
    return false;
  }
  *rate = *value;
  return true;
}

std::optional<PlacedFault> ParseFault(std::string_view text) {
  using Kind = PlacedFault::Kind;
  constexpr std::pair<std::string_view, Kind> Kinds[] = {{"latch", Kind::Latch},
                                                         {"read", Kind::Read},
                                                         {"clock+", Kind::ClockPlus},
                                                         {"clock-", Kind::ClockMinus}};
  const std::size_t at = text.find('@');
  const auto position = ParseNumber<int64_t>(text.substr(at + 1), 10);
  if (at == std::string_view::npos || !position || *position < 1) return std::nullopt;
  for (const auto& [name, kind] : Kinds) {
    if (name == text.substr(0, at)) return PlacedFault{kind, *position};
  }
  return std::nullopt;
}

bool TakeFault(std::string_view text, SimSettings& settings, std::string& error) {
  const auto fault = ParseFault(text);
  if (!fault) {
    error = "--fault needs KIND@N, KIND one of latch, read, clock+ or clock-, N from 1, got '" +
            std::string(text) + "'";
    return false;
  }
  settings.placedFaults.push_back(*fault);
  return true;
}

bool TakeSeed(std::string_view text, SimSettings& settings, std::string& error) {
  const auto seed = ParseNumber<uint64_t>(text, 10);
  if (!seed) {
    error = "--seed needs a whole number, got '" + std::string(text) + "'";
    return false;
  }
  settings.noise.seed = *seed;
  return true;
}

bool TakeNoVpp(std::string_view, SimSettings& settings, std::string&) {
  settings.faults.noVpp = true;
  return true;
}

// V or V@N: the volts a switched-off VDD keeps, at every switch-off or the Nth.
bool TakeResidualVdd(std::string_view text, SimSettings& settings, std::string& error) {
  const std::size_t at = text.find('@');
  const std::string_view number = text.substr(0, at);
  double volts = -1;
  const auto [end, status] = std::from_chars(number.data(), number.data() + number.size(), volts);
  std::optional<int64_t> position = 0;
  if (at != std::string_view::npos) {
    position = ParseNumber<int64_t>(text.substr(at + 1), 10);
    if (position && *position < 1) position.reset();
  }
  // Written so that NaN fails too; more than the 5 V supply is no residual.
  if (number.empty() || status != std::errc() || end != number.data() + number.size() ||
      !(volts >= 0 && volts <= 5) || !position) {
    error = "--residual-vdd needs V or V@N, V volts from 0 to 5, N from 1, got '" +
            std::string(text) + "'";
    return false;
  }
  settings.faults.residualVdd = volts;
  settings.faults.residualAt = *position;
  return true;
}

bool CheckSettings(const SimSettings& settings, std::string& error) {
  if (!settings.socketSequence.empty() &&
      (!settings.chipFile.empty() || settings.noChip || settings.protect)) {
    error = "--chips takes the place of --chip, --no-chip and --protect";
    return false;
  }
  for (const SequenceChip& chip : settings.socketSequence) {
    if (!CheckStuckCells(*settings.socket, chip.stuck, error)) return false;
  }
  return CheckStuckCells(*settings.socket, settings.stuck, error);
}

constexpr Option<SimSettings> SimOptions[] = {
    {{"--socket", "PART", "the part in the socket (isp84 --list-parts);\ndefault 16c84"},
     TakePart<&SimSettings::socket>},
    {{"--chip", "FILE",
      "the chip's memory lives in FILE (Intel HEX), read at the\n"
      "start when it exists and written back at the end"},
     TakeText<&SimSettings::chipFile>},
    {{"--protect", "", "the chip starts code-protected"}, TakeSwitch<&SimSettings::protect>},
    {{"--no-chip", "", "the socket is empty: nothing drives the data line"},
     TakeSwitch<&SimSettings::noChip>},
    {{"--oscillator", "MODE",
      "ok (default), high, low, or stop=MS (stops after MS\n"
      "milliseconds of simulated time)"},
     TakeOscillator},
    {{"--data-line", "FAULT", "stuck-low or stuck-high: the data line reads so always"},
     TakeDataLine},
    {{"--no-vpp", "", "MCLR never reaches the programming voltage"}, TakeNoVpp},
    {{"--residual-vdd", "V",
      "a VDD switch that does not cut (with isp84's --vdd-switch):\n"
      "the chip keeps V volts while its VDD is off; V@N: at the\n"
      "Nth switch-off only. From the chip's power-on reset level\n"
      "(0.1 V) up, the chip keeps its state and does not reset"},
     TakeResidualVdd},
    {{"--stuck", "ADDR=VALUE",
      "the cell at word address ADDR always reads VALUE (both\n"
      "hexadecimal); repeatable"},
     TakeStuckCell},
    {{"--noise", "KIND=RATE",
      "a noisy cable: the chance per event of a fault, KIND read\n"
      "(a data line read flips), write (a data bit the chip\n"
      "latches flips) or clock (the chip sees a spurious clock\n"
      "pulse, or misses one); repeatable"},
     TakeNoise},
    {{"--seed", "N", "seeds the noise, so that a run replays (default 1)"}, TakeSeed},
    {{"--fault", "KIND@N",
      "one fault at the Nth event of its kind from the start: KIND\n"
      "latch (the Nth data bit the chip latches flips), read (the\n"
      "Nth data bit isp84 samples reads flipped), clock+ (a\n"
      "spurious clock pulse at the Nth clock edge) or clock- (the\n"
      "chip misses the Nth clock edge); repeatable"},
     TakeFault},
    {{"--trace", "FILE", "one line per chip event, with its simulated time"},
     TakeText<&SimSettings::traceFile>},
    {{"--vcd", "FILE", "the port's lines as a Value Change Dump, in simulated time"},
     TakeText<&SimSettings::vcdFile>},
    {{"--realtime", "", "simulated time follows the wall clock"},
     TakeSwitch<&SimSettings::realtime>},
    {{"--chips", "LIST",
      "chip images put in the socket one after another: IMAGE or\n"
      "IMAGE:ADDR=VALUE... (its stuck cells), comma-separated; each\n"
      "taken out once isp84 leaves it running 1.5 s, the socket\n"
      "then empty 1 s; after the last, a SIGINT"},
     TakeSocketSequence},
    {{"--signal", "NAME@MS",
      "SIGINT, SIGTERM or SIGHUP (NAME INT, TERM or HUP) reaches\n"
      "isp84 after MS milliseconds of simulated time"},
     TakeSignal},
};

}  // namespace

std::optional<int> StopSignalNamed(std::string_view name) {
  constexpr std::pair<std::string_view, int> Names[] = {
      {"INT", SIGINT}, {"TERM", SIGTERM}, {"HUP", SIGHUP}};
  for (const auto& [known, number] : Names) {
    if (known == name) {
      return number;
    }
  }
  return std::nullopt;
}

SimCommandLine ParseSimCommandLine(std::span<const std::string> arguments,
                                   std::span<const OptionText> programmerOptions) {
  SimSettings settings;
  CommandLine line =
      ParseCommandLine(SimOptions, Operands::HandedOn, arguments, settings, programmerOptions);
  if (line.action == CommandLine::Action::Run && !CheckSettings(settings, line.error)) {
    line.action = CommandLine::Action::Error;
    line.operands.clear();
  }
  return {line.action, std::move(settings), std::move(line.operands), std::move(line.error)};
}

std::string SimUsage() {
  return HelpText("isp84-sim [SIM OPTIONS] [--] [isp84 OPTIONS] [FILE]",
                  "Runs isp84 on a simulated programmer circuit and chip. The simulator's\n"
                  "options and isp84's stand in any order; all after \"--\" is isp84's.",
                  OptionTexts<SimSettings>(SimOptions));
}

}  // namespace isp84
