#include <string>
#include <vector>

#include "hardware_platform.h"
#include "program_messages.h"
#include "run/isp84_command_line.h"
#include "run/next_chip_loop.h"
#include "run/run.h"
#include "run_outputs.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const isp84::Isp84CommandLine line = isp84::ParseIsp84CommandLine(arguments);
  if (line.action != isp84::CommandLine::Action::Run) {
    return isp84::AnswerCommandLine("isp84", line.action, line.error, isp84::Isp84Usage());
  }
  if (line.request.listParts) return isp84::ListParts("isp84", line.request);
  int logError = 0;
  const auto log = isp84::OpenLog("isp84", line.request, logError);
  if (logError != 0) return logError;
  std::string error;
  int counterError = 0;
  const auto counter = isp84::OpenCounter(line.request, error, counterError);
  if (counterError != 0) {
    return isp84::FailBeforeRun("isp84", line.request, log.get(), "serial", error, counterError);
  }
  const auto hardware = isp84::HardwarePlatform::Open(line.request, error);
  if (!hardware) return isp84::FailBeforeRun("isp84", line.request, log.get(), "port", error, 1);
  isp84::Platform platform = hardware->platform();
  platform.serials = counter.get();
  int32_t passed = 0;
  int32_t failed = 0;
  const auto finish = [&](isp84::RunReport& report, int exitCode) {
    const int chipExit = isp84::FinishRun("isp84", line.request, log.get(), report, exitCode);
    ++(chipExit == 0 ? passed : failed);
    return chipExit;
  };
  if (line.request.loop) {
    const int exitCode = isp84::RunNextChipLoop(platform, line.request, finish);
    return isp84::FinishLoop("isp84", line.request, passed, failed, exitCode);
  }
  isp84::RunReport report;
  return finish(report, isp84::RunProgrammer(platform, line.request, report));
}
