#include "sim_program.h"

#include <csignal>
#include <iostream>

#include "platform/linux_console.h"
#include "sim/sim_options.h"
#include "sim/sim_session.h"

namespace isp84 {
namespace {

constexpr int BadUsage = 2;

}  // namespace

int RunSimProgram(int argc, char** argv, std::string_view program,
                  std::string_view programArguments, const SimulatedProgram& run) {
  // A closed pipe is then reported as a failed write, with its own exit code.
  std::signal(SIGPIPE, SIG_IGN);
  const std::string name = std::string(program) + "-sim";
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const SimCommandLine commandLine = ParseSimCommandLine(arguments);
  switch (commandLine.action) {
    case SimCommandLine::Action::Help:
      std::cout << SimUsage(program, programArguments);
      return 0;
    case SimCommandLine::Action::Version:
      std::cout << name << " " ISP84_VERSION "\n";
      return 0;
    case SimCommandLine::Action::Error:
      std::cerr << name << ": " << commandLine.error << "\n" << SimUsage(program, programArguments);
      return BadUsage;
    case SimCommandLine::Action::Run:
      break;
  }

  std::string error;
  const auto session = SimSession::Create(commandLine.settings, error);
  if (!session) {
    std::cerr << name << ": " << error << "\n";
    return BadUsage;
  }
  LinuxConsole console;
  int exitCode = run(session->port(), session->clock(), console, commandLine.programmerArguments);
  if (!session->Finish(error)) {
    std::cerr << name << ": " << error << "\n";
    if (exitCode == 0) exitCode = 1;
  }
  return exitCode;
}

}  // namespace isp84
