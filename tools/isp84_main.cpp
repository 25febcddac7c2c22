#include <string>
#include <vector>

#include "hardware_program.h"
#include "platform/linux_file_writer.h"
#include "platform/linux_object_file.h"
#include "run/run.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return isp84::RunOnParallelPort(
      "isp84", [&](isp84::Port& port, isp84::Clock& clock, isp84::Console& console) {
        isp84::LinuxObjectFile objectFile;
        isp84::LinuxFileWriter files;
        return isp84::RunProgrammer({port, clock, console, objectFile, files}, arguments);
      });
}
