#include "hardware_program.h"

#include <csignal>
#include <iostream>
#include <memory>
#include <string>

#include "platform/linux_clock.h"
#include "platform/linux_console.h"
#include "platform/parallel_port.h"

namespace isp84 {

int RunOnParallelPort(std::string_view program, const HardwareProgram& run) {
  // A closed pipe is then reported as a failed write, with its own exit code.
  std::signal(SIGPIPE, SIG_IGN);
  std::string error;
  const std::unique_ptr<Port> port = OpenParallelPort(error);
  if (!port) {
    std::cerr << program << ": " << error << "\n";
    return 1;
  }
  LinuxClock clock;
  LinuxConsole console;
  return run(*port, clock, console);
}

}  // namespace isp84
