#include <functional>
#include <string>
#include <vector>

#include "hardware_platform.h"
#include "program_messages.h"
#include "programmer_request.h"
#include "run/isp84_command_line.h"
#include "run/next_chip_loop.h"
#include "run/run.h"
#include "run_outputs.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  int exitCode = 0;
  const auto asked = isp84::ProgrammerRequest("isp84", arguments, isp84::Isp84Usage(), exitCode);
  if (!asked) return exitCode;
  const isp84::Request& request = *asked;
  if (request.listParts) return isp84::ListParts("isp84", request);
  int logError = 0;
  const auto log = isp84::OpenLog("isp84", request, logError);
  if (logError != 0) return logError;
  std::string error;
  int counterError = 0;
  const auto counter = isp84::OpenCounter(request, error, counterError);
  if (counterError != 0) {
    return isp84::FailBeforeRun("isp84", request, log.get(), "serial", error, counterError);
  }
  const auto hardware = isp84::HardwarePlatform::Open(request, error);
  if (!hardware) return isp84::FailBeforeRun("isp84", request, log.get(), "port", error, 1);
  isp84::Platform platform = hardware->platform();
  platform.serials = counter.get();
  isp84::RunFinisher finish("isp84", request, log.get());
  if (request.loop) {
    return finish.Loop(isp84::RunNextChipLoop(platform, request, std::ref(finish)));
  }
  isp84::RunReport report;
  return finish(report, isp84::RunProgrammer(platform, request, report));
}
