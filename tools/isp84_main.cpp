#include <string>
#include <vector>

#include "hardware_platform.h"
#include "program_messages.h"
#include "run/programmer_command_line.h"
#include "run/run.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const isp84::ProgrammerCommandLine line = isp84::ParseProgrammerCommandLine(arguments);
  if (line.action != isp84::CommandLine::Action::Run) {
    return isp84::AnswerCommandLine("isp84", line.action, line.error, isp84::ProgrammerUsage());
  }
  std::string error;
  const auto hardware = isp84::HardwarePlatform::Open(error);
  if (!hardware) return isp84::Report("isp84", error, 1);
  return isp84::RunProgrammer(hardware->platform(), line.request);
}
