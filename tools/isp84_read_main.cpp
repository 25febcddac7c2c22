#include <string>
#include <vector>

#include "hardware_platform.h"
#include "program_messages.h"
#include "run/chip_reader.h"
#include "run/read_command_line.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const isp84::ReadCommandLine line = isp84::ParseReadCommandLine(arguments);
  if (line.action != isp84::CommandLine::Action::Run) {
    return isp84::AnswerCommandLine("isp84-read", line.action, line.error, isp84::ReadUsage());
  }
  std::string error;
  const auto hardware = isp84::HardwarePlatform::Open(error);
  if (!hardware) return isp84::Report("isp84-read", error, 1);
  return isp84::RunChipReader(hardware->platform(), line.file, line.overwrite);
}
