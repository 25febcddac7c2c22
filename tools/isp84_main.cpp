#include <string>
#include <vector>

#include "hardware_platform.h"
#include "program_messages.h"
#include "run/run.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string error;
  const auto hardware = isp84::HardwarePlatform::Open(error);
  if (!hardware) return isp84::Report("isp84", error, 1);
  return isp84::RunProgrammer(hardware->platform(), arguments);
}
