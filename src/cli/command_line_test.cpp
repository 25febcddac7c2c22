/*
 * Tests ParseCommandLine and HelpText against a small table: -p, --part takes a value through
 * TakePart, which refuses none, and --erase is a switch set through TakeSwitch. Parse runs it with
 * file operands, and ParseHandingOn adds OtherOptions as a second program's table, whose --read
 * and -P, --port take values and --force does not. Each case checks the action, the operands left
 * over and what reached Settings, so a value taken by the wrong program shows up in part or erase.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace isp84 {
namespace {

using Action = CommandLine::Action;

// A program with an option of two names that takes a value, and a switch.
struct Settings {
  std::string part;
  bool erase = false;
};

bool TakePart(std::string_view value, Settings& settings, std::string& error) {
  if (value == "none") {
    error = "no part called none";
    return false;
  }
  settings.part = value;
  return true;
}

constexpr Option<Settings> Options[] = {
    {{"-p, --part", "PART", "the part\nin the socket"}, TakePart},
    {{"--erase", "", "erase it"}, TakeSwitch<&Settings::erase>},
};

struct Parsed {
  CommandLine line;
  Settings settings;
};

Parsed Parse(std::vector<std::string> arguments, Operands operands = Operands::Files) {
  Parsed parsed;
  parsed.line = ParseCommandLine(Options, operands, arguments, parsed.settings);
  return parsed;
}

TEST(CommandLine, TakesEitherNameAndTheValueInEitherForm) {
  // The value may be the next argument after either name or follow '=' on the long name, and the
  // file may come before or after the option.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"-p", "16c84", "f"},
                                                    {"--part", "16c84", "f"},
                                                    {"--part=16c84", "f"},
                                                    {"f", "-p", "16c84"}}) {
    const Parsed parsed = Parse(arguments);
    EXPECT_EQ(parsed.line.action, Action::Run) << parsed.line.error;
    EXPECT_EQ(parsed.settings.part, "16c84");
    EXPECT_EQ(parsed.line.operands, std::vector<std::string>{"f"});
  }
}

TEST(CommandLine, ATakeThatRefusesItsValueIsTheError) {
  // The take's own error text is reported unchanged.
  const Parsed parsed = Parse({"--part", "none", "f"});
  EXPECT_EQ(parsed.line.action, Action::Error);
  EXPECT_EQ(parsed.line.error, "no part called none");
}

TEST(CommandLine, AShortNameTakesNoValueAfterEquals) {
  EXPECT_EQ(Parse({"-p=16c84", "f"}).line.error, "unknown option -p=16c84");
}

// Another program's options, which the parse hands on with their values.
constexpr OptionText OtherOptions[] = {
    {"--read", "FILE", ""}, {"-P, --port", "PORT", ""}, {"--force", "", ""}};

Parsed ParseHandingOn(std::vector<std::string> arguments) {
  Parsed parsed;
  parsed.line = ParseCommandLine(Options, Operands::HandedOn, arguments, parsed.settings,
                                 std::span<const OptionText>(OtherOptions));
  return parsed;
}

TEST(CommandLine, HandsOnTheOtherProgramsArgumentsInAnyOrderAndAllAfterDoubleDash) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> handedOn;
    std::string part;
    bool erase;
  };
  // In the third case --erase and --part p are taken while --read keeps x as its value; -P
  // swallows the following --erase as its port, so erase stays false; --read at the end goes on
  // alone; a lone dash is handed on like a file; and after "--" everything goes on, a second "--"
  // too, so --part x is not taken.
  for (const Case& c : {
           // No arguments give a run with nothing handed on.
           Case{{}, {}, "", false},
           Case{{"prog", "--erase"}, {"prog"}, "", true},
           Case{{"--erase", "--read", "x", "--part", "p", "f", "--force"},
                {"--read", "x", "f", "--force"},
                "p",
                true},
           // A value is handed on with its option, whatever it looks like.
           Case{{"--read=x", "-P", "--erase"}, {"--read=x", "-P", "--erase"}, "", false},
           Case{{"--read"}, {"--read"}, "", false},
           Case{{"-", "prog"}, {"-", "prog"}, "", false},
           Case{{"f", "--erase", "--", "--part", "x", "--"}, {"f", "--part", "x", "--"}, "", true},
       }) {
    const Parsed parsed = ParseHandingOn(c.arguments);
    ASSERT_EQ(parsed.line.action, Action::Run) << parsed.line.error;
    EXPECT_EQ(parsed.line.operands, c.handedOn);
    EXPECT_EQ(parsed.settings.part, c.part);
    EXPECT_EQ(parsed.settings.erase, c.erase);
  }
}

TEST(CommandLine, AnOptionOfNeitherProgramIsAnError) {
  // The operands are empty even when prog came before the unknown option.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--frob"}, {"prog", "--frob", "x"}, {"--erase", "--frob=1"}}) {
    const Parsed parsed = ParseHandingOn(arguments);
    EXPECT_EQ(parsed.line.action, Action::Error);
    EXPECT_EQ(parsed.line.error, "unknown option --frob");
    EXPECT_TRUE(parsed.line.operands.empty());
  }
}

TEST(CommandLine, HelpAndVersionAreEveryProgramsAndCarryNoOperands) {
  // -h after a file still gives help, and the file is dropped.
  EXPECT_EQ(Parse({"f", "-h"}).line.action, Action::Help);
  EXPECT_TRUE(Parse({"f", "--help"}).line.operands.empty());
  // The parse stops at --version, so the unknown --bad is never reported.
  EXPECT_EQ(Parse({"--version", "--bad"}).line.action, Action::Version);
  EXPECT_EQ(Parse({"--version=1"}).line.error, "--version takes no value");
}

TEST(CommandLine, HelpLinesUpTheOptionsAndTheirFurtherLines) {
  // The widest label, "-p, --part PART", fixes the help column at 20 for every row.
  EXPECT_EQ(HelpText("prog [OPTIONS] FILE", "Does things.", OptionTexts<Settings>(Options)),
            "Usage: prog [OPTIONS] FILE\n"
            "Does things.\n"
            "\n"
            "  -p, --part PART   the part\n"
            "                    in the socket\n"
            "  --erase           erase it\n"
            "  -h, --help        show this help\n"
            "  --version         show the version\n");
}

}  // namespace
}  // namespace isp84
