/*
 * Parses a program's arguments into a CommandLine and builds its help text. ParseCommandLine runs
 * one Parse over the arguments in order: each is the end-of-options marker, an option taken
 * through the caller's TakeOption by its row index, an argument handed on to another program, or a
 * file operand. The common help and version options are looked up before the program's own table
 * and, like an error, stop the walk, after which the operands gathered so far are dropped. Names
 * are matched whole against each comma-separated name of a row, and only arguments starting with
 * two dashes can carry a value after '='. HelpText lays the same rows, common ones appended, out
 * in two columns.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <array>

namespace isp84 {
namespace {

using Action = CommandLine::Action;

// The options every program has besides its own, which answer instead of running.
struct CommonOption {
  OptionText text;
  Action action;
};
// Searched before the program's own table, so a program row named -h, --help or --version would
// never be taken.
constexpr std::array<CommonOption, 2> CommonOptions{{
    {{"-h, --help", "", "show this help"}, Action::Help},
    {{"--version", "", "show the version"}, Action::Version},
}};

// A lone "-" is not an option, so it passes as a file or is handed on; "--" is tested before this
// in Run.
bool IsOption(std::string_view argument) {
  return argument.size() > 1 && argument.front() == '-';
}

// True when the option is written name, one of its names.
bool HasName(const OptionText& option, std::string_view name) {
  // For "-p, --part" the pieces are "-p" then "--part"; each is compared whole, so "--par" matches
  // neither.
  for (std::string_view names = option.names; !names.empty();) {
    const std::size_t comma = names.find(", ");
    if (names.substr(0, comma) == name) return true;
    names = comma == names.npos ? "" : names.substr(comma + 2);
  }
  return false;
}

using Argument = std::span<const std::string>::iterator;

// The parse of one command line, argument by argument.
class Parse {
 public:
  Parse(std::span<const OptionText> options, Operands operands, const TakeOption& take,
        std::span<const OptionText> handedOn)
      : options_(options), operands_(operands), take_(take), handedOn_(handedOn) {}

  CommandLine Run(std::span<const std::string> arguments) {
    bool optionsEnded = false;
    // Stops at the first help, version or error, so later arguments are never looked at:
    // "--version --bad" gives Version, not an error.
    for (Argument next = arguments.begin();
         next != arguments.end() && line_.action == Action::Run;) {
      // Only the first "--" ends the options; with Files a later "--" reaches TakeFile as a file
      // name.
      if (!optionsEnded && *next == "--") {
        optionsEnded = true;
        ++next;
        // The other program's "--" is its own.
        if (operands_ == Operands::HandedOn) {
          line_.operands.insert(line_.operands.end(), next, arguments.end());
          break;
        }
      } else if (!optionsEnded && IsOption(*next) && !HandsOn(*next)) {
        TakeNextOption(next, arguments.end());
      } else if (operands_ == Operands::HandedOn) {
        HandOn(next, arguments.end());
      } else {
        TakeFile(*next++);
      }
    }
    if (line_.action != Action::Run) line_.operands.clear();
    return line_;
  }

 private:
  void Fail(std::string error) {
    line_.action = Action::Error;
    line_.error = std::move(error);
  }

  static std::string NameOf(std::string_view argument) {
    // A short option is never split, so "-p=16c84" is looked up whole and is an unknown option.
    const std::size_t equals = argument.starts_with("--") ? argument.find('=') : argument.npos;
    return std::string(argument.substr(0, equals));
  }

  // The other program's option of that name, if any.
  const OptionText* HandedOnOption(std::string_view argument) const {
    const std::string name = NameOf(argument);
    const auto option = std::ranges::find_if(
        handedOn_, [&](const OptionText& each) { return HasName(each, name); });
    return option == handedOn_.end() ? nullptr : &*option;
  }

  bool HandsOn(std::string_view argument) const {
    return operands_ == Operands::HandedOn && HandedOnOption(argument) != nullptr;
  }

  // Hands on one argument, or an option of the other program with its value
  // when it takes one and it is not given after '='.
  void HandOn(Argument& next, Argument end) {
    const std::string& argument = *next++;
    line_.operands.push_back(argument);
    const OptionText* option = IsOption(argument) ? HandedOnOption(argument) : nullptr;
    // True only when the option takes a value and was written without '='; for "-P" "--erase" the
    // --erase is handed on as the port and is not taken.
    const bool valueFollows =
        option != nullptr && !option->value.empty() && NameOf(argument) == argument;
    // At the end of the arguments the option goes on alone, with no error.
    if (valueFollows && next != end) line_.operands.push_back(*next++);
  }

  // Takes one option, and its value from the next argument when it is not
  // given after '='.
  void TakeNextOption(Argument& next, Argument end) {
    const std::string_view argument = *next++;
    const std::size_t equals = argument.starts_with("--") ? argument.find('=') : argument.npos;
    const std::string name = NameOf(argument);
    const auto common = std::ranges::find_if(
        CommonOptions, [&](const CommonOption& each) { return HasName(each.text, name); });
    if (common != CommonOptions.end()) {
      // The error names the option as typed before '=': "--version=1" gives "--version takes no
      // value".
      if (equals != argument.npos) return Fail(name + " takes no value");
      line_.action = common->action;
      return;
    }
    const auto option =
        std::ranges::find_if(options_, [&](const OptionText& each) { return HasName(each, name); });
    // name drops any "=value", so "--frob=1" is reported as unknown option --frob.
    if (option == options_.end()) return Fail("unknown option " + name);
    std::string_view value;
    if (option->value.empty()) {
      if (equals != argument.npos) return Fail(name + " takes no value");
    } else if (equals != argument.npos) {
      value = argument.substr(equals + 1);
    } else if (next != end) {
      // The next argument is taken whatever it looks like, so "--part --erase" sets the part to
      // "--erase".
      value = *next++;
    }
    // Covers "--part=", "--part" as the last argument and an empty next argument alike.
    if (!option->value.empty() && value.empty()) return Fail(name + " needs a value");
    std::string error;
    // The row's index in options_, which TakeOption uses to reach the matching table row.
    const auto index = static_cast<std::size_t>(option - options_.begin());
    if (!take_(index, value, error)) Fail(std::move(error));
  }

  void TakeFile(const std::string& argument) {
    // Only reached with Files; with HandedOn an empty argument is handed on instead.
    if (argument.empty()) return Fail("FILE is an empty name");
    line_.operands.push_back(argument);
  }

  std::span<const OptionText> options_;
  Operands operands_;
  // Held by reference, so the callback must outlive the Parse, which ParseCommandLine keeps within
  // one expression.
  const TakeOption& take_;
  std::span<const OptionText> handedOn_;
  CommandLine line_;
};

// The option as the help's first column shows it.
std::string Label(const OptionText& option) {
  std::string label(option.names);
  if (!option.value.empty()) {
    label += ' ';
    label += option.value;
  }
  return label;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const OptionText> options, Operands operands,
                             std::span<const std::string> arguments, const TakeOption& take,
                             std::span<const OptionText> handedOn) {
  return Parse(options, operands, take, handedOn).Run(arguments);
}

std::string HelpText(std::string_view usage, std::string_view summary,
                     std::span<const OptionText> options) {
  // The common options follow the program's own, so they come last in the help.
  std::vector<OptionText> all(options.begin(), options.end());
  for (const CommonOption& common : CommonOptions) all.push_back(common.text);
  std::size_t widest = 0;
  for (const OptionText& option : all) widest = std::max(widest, Label(option).size());
  // Two spaces in, and three between the widest label and its help.
  const std::string indent(2 + widest + 3, ' ');
  std::string text = "Usage: " + std::string(usage) + "\n" + std::string(summary) + "\n\n";
  for (const OptionText& option : all) {
    std::string line = "  " + Label(option);
    // Pads the label out to the help column; no label is longer, since widest covers every one.
    line.resize(indent.size(), ' ');
    // Each further help line starts at the same column as the first.
    for (const char c : option.help) line += c == '\n' ? "\n" + indent : std::string(1, c);
    text += line + "\n";
  }
  return text;
}

}  // namespace isp84
