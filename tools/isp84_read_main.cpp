#include <csignal>
#include <iostream>
#include <memory>

#include "platform/linux_clock.h"
#include "platform/linux_console.h"
#include "platform/linux_file_writer.h"
#include "platform/parallel_port.h"
#include "read_program.h"
#include "run/chip_reader.h"

int main(int argc, char** argv) {
  // A closed pipe is then reported as a failed write, with its own exit code.
  std::signal(SIGPIPE, SIG_IGN);
  return isp84::RunReadProgram(
      {argv + 1, argv + argc}, [](const std::string& file, isp84::Overwrite overwrite) {
        std::string error;
        const std::unique_ptr<isp84::Port> port = isp84::OpenParallelPort(error);
        if (!port) {
          std::cerr << "isp84-read: " << error << "\n";
          return 1;
        }
        isp84::LinuxClock clock;
        isp84::LinuxConsole console;
        isp84::LinuxFileWriter files;
        return isp84::RunChipReader({*port, clock, console, files}, file, overwrite);
      });
}
