#include "read_program.h"

#include <iostream>

#include "run/read_command_line.h"

namespace isp84 {
namespace {

constexpr int BadUsage = 2;

}  // namespace

int RunReadProgram(const std::vector<std::string>& arguments,
                   const std::function<int(const std::string& file, Overwrite overwrite)>& read) {
  const ReadCommandLine commandLine = ParseReadCommandLine(arguments);
  switch (commandLine.action) {
    case ReadCommandLine::Action::Help:
      std::cout << ReadUsage();
      return 0;
    case ReadCommandLine::Action::Version:
      std::cout << "isp84-read " ISP84_VERSION "\n";
      return 0;
    case ReadCommandLine::Action::Error:
      std::cerr << "isp84-read: " << commandLine.error << "\n" << ReadUsage();
      return BadUsage;
    case ReadCommandLine::Action::Run:
      break;
  }
  return read(commandLine.file, commandLine.overwrite);
}

}  // namespace isp84
