#include "hardware_program.h"
#include "platform/linux_file_writer.h"
#include "platform/linux_object_file.h"
#include "read_program.h"
#include "run/chip_reader.h"

int main(int argc, char** argv) {
  return isp84::RunReadProgram(
      {argv + 1, argv + argc}, [](const std::string& file, isp84::Overwrite overwrite) {
        return isp84::RunOnParallelPort("isp84-read", [&](isp84::Port& port, isp84::Clock& clock,
                                                          isp84::Console& console) {
          isp84::LinuxObjectFile objectFile;
          isp84::LinuxFileWriter files;
          return isp84::RunChipReader({port, clock, console, objectFile, files}, file, overwrite);
        });
      });
}
