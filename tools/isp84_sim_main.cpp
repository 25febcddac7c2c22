#include "platform/linux_file_writer.h"
#include "platform/linux_object_file.h"
#include "run/run.h"
#include "sim_program.h"

int main(int argc, char** argv) {
  return isp84::RunSimProgram(
      argc, argv, "isp84", "[OBJECT_FILE [ARGS...]]",
      [](isp84::Port& port, isp84::Clock& clock, isp84::Console& console,
         const std::vector<std::string>& arguments) {
        isp84::LinuxObjectFile objectFile;
        isp84::LinuxFileWriter files;
        return isp84::RunProgrammer({port, clock, console, objectFile, files}, arguments);
      });
}
