#include "platform/linux_file_writer.h"
#include "platform/linux_object_file.h"
#include "read_program.h"
#include "run/chip_reader.h"
#include "sim_program.h"

int main(int argc, char** argv) {
  return isp84::RunSimProgram(
      argc, argv, "isp84-read", "[--force] FILE",
      [](isp84::Port& port, isp84::Clock& clock, isp84::Console& console,
         const std::vector<std::string>& arguments) {
        return isp84::RunReadProgram(arguments, [&](const std::string& file,
                                                    isp84::Overwrite overwrite) {
          isp84::LinuxObjectFile objectFile;
          isp84::LinuxFileWriter files;
          return isp84::RunChipReader({port, clock, console, objectFile, files}, file, overwrite);
        });
      });
}
