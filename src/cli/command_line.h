#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace isp84 {

// How an option is written, and how the help shows it.
struct OptionText {
  std::string_view names;  // "--chip", or a short and a long name: "-p, --part"
  std::string_view value;  // what the help calls its value, "FILE"; empty: it takes none
  std::string_view help;   // its lines in the help, '\n' between them
};

// One row of a program's option table: adding an option is adding a row.
template <typename Settings>
struct Option {
  OptionText text;
  // Takes the option, with its value, into the settings. False, with the
  // problem in error, when the value will not do.
  bool (*take)(std::string_view value, Settings& settings, std::string& error);
};

// Takes for the common rows: the value as a text setting, and an option
// that turns a setting on.
template <auto Setting, typename Settings>
bool TakeText(std::string_view value, Settings& settings, std::string&) {
  settings.*Setting = std::string(value);
  return true;
}
template <auto Setting, typename Settings>
bool TakeSwitch(std::string_view, Settings& settings, std::string&) {
  settings.*Setting = true;
  return true;
}

// What the arguments that are not options are.
enum class Operands {
  // Another program's command line, handed on in order: the arguments that
  // are not options, the other program's options with their values, and
  // everything after "--". An option of neither program is an error.
  HandedOn,
  Files,  // any number, with options on either side of them
};

// What a command line asks for. -h, --help and --version are every program's.
struct CommandLine {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  std::vector<std::string> operands;  // Run: the arguments that are not options
  std::string error;                  // Error: what was wrong
};

// Takes the option at that index of the table; as Option::take.
using TakeOption =
    std::function<bool(std::size_t option, std::string_view value, std::string& error)>;

// Options are taken in order as they come, and the first help, version or
// error ends the parse; "--" ends the options. A long option's value is the
// next argument or follows '=', a short option's is the next argument.
// handedOn: with Operands::HandedOn, the other program's options.
CommandLine ParseCommandLine(std::span<const OptionText> options, Operands operands,
                             std::span<const std::string> arguments, const TakeOption& take,
                             std::span<const OptionText> handedOn = {});

// The table's options as written and shown.
template <typename Settings>
std::vector<OptionText> OptionTexts(std::span<const Option<Settings>> options) {
  std::vector<OptionText> texts;
  for (const Option<Settings>& option : options) texts.push_back(option.text);
  return texts;
}

template <typename Settings>
CommandLine ParseCommandLine(std::span<const Option<std::type_identity_t<Settings>>> options,
                             Operands operands, std::span<const std::string> arguments,
                             Settings& settings, std::span<const OptionText> handedOn = {}) {
  return ParseCommandLine(
      OptionTexts(options), operands, arguments,
      [&](std::size_t option, std::string_view value, std::string& error) {
        return options[option].take(value, settings, error);
      },
      handedOn);
}

// A program's help: the usage line, what the program does, and a line or
// more for each option, every program's own last.
std::string HelpText(std::string_view usage, std::string_view summary,
                     std::span<const OptionText> options);

}  // namespace isp84
