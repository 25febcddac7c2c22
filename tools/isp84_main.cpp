#include <csignal>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux_clock.h"
#include "platform/linux_console.h"
#include "platform/linux_object_file.h"
#include "platform/parallel_port.h"
#include "run/run.h"

int main(int argc, char** argv) {
  // A closed pipe is then reported as a failed write, with its own exit code.
  std::signal(SIGPIPE, SIG_IGN);
  // The port first: without it there is nothing to show.
  std::string error;
  const std::unique_ptr<isp84::Port> port = isp84::OpenParallelPort(error);
  if (!port) {
    std::cerr << "isp84: " << error << "\n";
    return 1;
  }
  isp84::LinuxClock clock;
  isp84::LinuxConsole console;
  isp84::LinuxObjectFile objectFile;
  return isp84::RunProgrammer({*port, clock, console, objectFile},
                              std::vector<std::string>(argv + 1, argv + argc));
}
