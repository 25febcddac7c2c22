#include "sim/sim_options.h"

#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "hexfile/chip_image.h"
#include "sim/sim_clock.h"

namespace isp84 {

namespace {

enum class OptionId {
  Chip,
  Protect,
  NoChip,
  Oscillator,
  Stuck,
  Trace,
  Vcd,
  Realtime,
  Help,
  Version
};

struct Option {
  std::string_view name;
  OptionId id;
  bool takesValue;
};

constexpr std::array<Option, 11> Options{{
    {"--chip", OptionId::Chip, true},
    {"--protect", OptionId::Protect, false},
    {"--no-chip", OptionId::NoChip, false},
    {"--oscillator", OptionId::Oscillator, true},
    {"--stuck", OptionId::Stuck, true},
    {"--trace", OptionId::Trace, true},
    {"--vcd", OptionId::Vcd, true},
    {"--realtime", OptionId::Realtime, false},
    {"-h", OptionId::Help, false},
    {"--help", OptionId::Help, false},
    {"--version", OptionId::Version, false},
}};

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

std::optional<uint32_t> ParseHex(std::string_view text) {
  if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
  }
  return ParseNumber<uint32_t>(text, 16);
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
  const auto milliseconds = ParseNumber<int64_t>(text.substr(Stop.size()), 10);
  constexpr int64_t Longest = std::numeric_limits<int64_t>::max() / NanosecondsPerMillisecond;
  if (!milliseconds || *milliseconds < 0 || *milliseconds > Longest) {
    return std::nullopt;
  }
  return OscillatorMode{Kind::Stop, *milliseconds};
}

// The problem with the value, or empty.
std::string AddStuckCell(std::string_view text, SimSettings& settings) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    return "--stuck needs ADDR=VALUE, got '" + std::string(text) + "'";
  }
  const auto address = ParseHex(text.substr(0, equals));
  const auto value = ParseHex(text.substr(equals + 1));
  if (!address || !value) {
    return "--stuck needs hexadecimal ADDR=VALUE, got '" + std::string(text) + "'";
  }
  if (*address > 0xFFFF || !ChipCellAt(Pic16c84, static_cast<int32_t>(*address))) {
    return "--stuck: " + std::string(text.substr(0, equals)) + " is not a cell of the chip";
  }
  if (*value > 0xFFFF) {
    return "--stuck: value " + std::string(text.substr(equals + 1)) + " is above FFFF";
  }
  settings.stuck[static_cast<int32_t>(*address)] = static_cast<uint16_t>(*value);
  return {};
}

// The problem with the option's value, or empty.
std::string Apply(OptionId id, std::string_view value, SimCommandLine& line) {
  SimSettings& settings = line.settings;
  switch (id) {
    case OptionId::Chip:
      settings.chipFile = value;
      break;
    case OptionId::Protect:
      settings.protect = true;
      break;
    case OptionId::NoChip:
      settings.noChip = true;
      break;
    case OptionId::Oscillator:
      if (const auto mode = ParseOscillator(value)) {
        settings.oscillator = *mode;
        break;
      }
      return "--oscillator needs ok, high, low or stop=MS, got '" + std::string(value) + "'";
    case OptionId::Stuck:
      return AddStuckCell(value, settings);
    case OptionId::Trace:
      settings.traceFile = value;
      break;
    case OptionId::Vcd:
      settings.vcdFile = value;
      break;
    case OptionId::Realtime:
      settings.realtime = true;
      break;
    case OptionId::Help:
      line.action = SimCommandLine::Action::Help;
      break;
    case OptionId::Version:
      line.action = SimCommandLine::Action::Version;
      break;
  }
  return {};
}

const Option* FindOption(std::string_view name) {
  for (const Option& option : Options) {
    if (option.name == name) {
      return &option;
    }
  }
  return nullptr;
}

bool IsOption(std::string_view argument) {
  return argument.size() > 1 && argument[0] == '-';
}

using Argument = std::span<const std::string>::iterator;

// Takes one option, and its value from the next argument when it is not
// given with '='. The problem with it, or empty.
std::string ParseOption(Argument& next, Argument end, SimCommandLine& line) {
  const std::string_view argument = *next++;
  const std::size_t equals = argument.starts_with("--") ? argument.find('=') : argument.npos;
  const std::string name(argument.substr(0, equals));
  const Option* option = FindOption(name);
  if (option == nullptr) {
    return "unknown option " + name;
  }
  if (!option->takesValue) {
    return equals == argument.npos ? Apply(option->id, {}, line) : name + " takes no value";
  }
  std::string_view value;
  if (equals != argument.npos) {
    value = argument.substr(equals + 1);
  } else if (next != end) {
    value = *next++;
  }
  return value.empty() ? name + " needs a value" : Apply(option->id, value, line);
}

}  // namespace

SimCommandLine ParseSimCommandLine(std::span<const std::string> arguments) {
  SimCommandLine line;
  Argument next = arguments.begin();
  while (next != arguments.end() && IsOption(*next) && line.action == SimCommandLine::Action::Run) {
    if (*next == "--") {
      ++next;
      break;
    }
    line.error = ParseOption(next, arguments.end(), line);
    if (!line.error.empty()) {
      line.action = SimCommandLine::Action::Error;
    }
  }
  if (line.action == SimCommandLine::Action::Run) {
    line.programmerArguments.assign(next, arguments.end());
  }
  return line;
}

std::string SimUsage(std::string_view program, std::string_view programArguments) {
  return "Usage: " + std::string(program) + "-sim [OPTIONS] [--] " + std::string(programArguments) +
         "\nRuns " + std::string(program) +
         " on a simulated programmer circuit and PIC16C84.\n"
         "\n"
         "  --chip FILE          the chip's memory lives in FILE (Intel HEX), read at the\n"
         "                       start when it exists and written back at the end\n"
         "  --protect            the chip starts code-protected\n"
         "  --no-chip            the socket is empty: nothing drives the data line\n"
         "  --oscillator MODE    ok (default), high, low, or stop=MS (stops after MS\n"
         "                       milliseconds of simulated time)\n"
         "  --stuck ADDR=VALUE   the cell at word address ADDR always reads VALUE (both\n"
         "                       hexadecimal); repeatable\n"
         "  --trace FILE         one line per chip event, with its simulated time\n"
         "  --vcd FILE           the port's lines as a Value Change Dump, in simulated time\n"
         "  --realtime           simulated time follows the wall clock\n"
         "  -h, --help           show this help\n"
         "  --version            show the version\n";
}

}  // namespace isp84
