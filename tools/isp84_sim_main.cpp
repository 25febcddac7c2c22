#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "platform/linux_console.h"
#include "platform/linux_object_file.h"
#include "run/run.h"
#include "sim/sim_options.h"
#include "sim/sim_session.h"

namespace {

constexpr int BadUsage = 2;

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe is then reported as a failed write, with its own exit code.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const isp84::SimCommandLine commandLine = isp84::ParseSimCommandLine(arguments);
  switch (commandLine.action) {
    case isp84::SimCommandLine::Action::Help:
      std::cout << isp84::SimUsage();
      return 0;
    case isp84::SimCommandLine::Action::Version:
      std::cout << "isp84-sim " ISP84_VERSION "\n";
      return 0;
    case isp84::SimCommandLine::Action::Error:
      std::cerr << "isp84-sim: " << commandLine.error << "\n" << isp84::SimUsage();
      return BadUsage;
    case isp84::SimCommandLine::Action::Run:
      break;
  }

  std::string error;
  const auto session = isp84::SimSession::Create(commandLine.settings, error);
  if (!session) {
    std::cerr << "isp84-sim: " << error << "\n";
    return BadUsage;
  }
  isp84::LinuxConsole console;
  isp84::LinuxObjectFile objectFile;
  int exitCode = isp84::RunProgrammer({session->port(), session->clock(), console, objectFile},
                                      commandLine.programmerArguments);
  if (!session->Finish(error)) {
    std::cerr << "isp84-sim: " << error << "\n";
    if (exitCode == 0) exitCode = 1;
  }
  return exitCode;
}
