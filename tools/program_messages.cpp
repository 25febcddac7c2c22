#include "program_messages.h"

#include <iostream>

namespace isp84 {

int AnswerCommandLine(std::string_view program, CommandLine::Action action,
                      const std::string& error, const std::string& help) {
  if (action == CommandLine::Action::Help) {
    std::cout << help;
    return 0;
  }
  if (action == CommandLine::Action::Version) {
    std::cout << program << " " ISP84_VERSION "\n";
    return 0;
  }
  std::cerr << program << ": " << error << "\n" << help;
  return BadUsage;
}

int Report(std::string_view program, const std::string& problem, int exitCode) {
  std::cerr << program << ": " << problem << "\n";
  return exitCode;
}

}  // namespace isp84
