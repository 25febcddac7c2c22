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
  const auto hardware = isp84::HardwarePlatform::Open(line.request, error);
  if (!hardware) return isp84::Report("isp84", error, 1);
  const auto counter = isp84::OpenCounter(line.request);
  isp84::Platform platform = hardware->platform();
  platform.serials = counter.get();
  const auto finish = [&](isp84::RunReport& report, int exitCode) {
    return isp84::FinishRun("isp84", line.request, log.get(), report, exitCode);
  };
  if (line.request.loop) return isp84::RunNextChipLoop(platform, line.request, finish);
  isp84::RunReport report;
  return finish(report, isp84::RunProgrammer(platform, line.request, report));
}
