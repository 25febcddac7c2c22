#include <functional>
#include <string>
#include <vector>

#include "platform/port_choice.h"
#include "program_messages.h"
#include "programmer_request.h"
#include "run/isp84_command_line.h"
#include "run/next_chip_loop.h"
#include "run/run.h"
#include "run_outputs.h"
#include "sim/sim_options.h"
#include "sim_platform.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const std::string help = isp84::SimUsage() + "\n" + isp84::Isp84Usage();
  const isp84::SimCommandLine line =
      isp84::ParseSimCommandLine(arguments, isp84::Isp84OptionTexts());
  if (line.action != isp84::CommandLine::Action::Run) {
    return isp84::AnswerCommandLine("isp84-sim", line.action, line.error, help);
  }
  int exitCode = 0;
  const auto asked =
      isp84::ProgrammerRequest("isp84-sim", line.programmerArguments, help, exitCode);
  if (!asked) return exitCode;
  const isp84::Request& request = *asked;
  if (request.listParts) return isp84::ListParts("isp84-sim", request);
  int logError = 0;
  const auto log = isp84::OpenLog("isp84-sim", request, logError);
  if (logError != 0) return logError;
  std::string error;
  int counterError = 0;
  const auto counter = isp84::OpenCounter(request, error, counterError);
  if (counterError != 0) {
    return isp84::FailBeforeRun("isp84-sim", request, log.get(), "serial", error, counterError);
  }
  // The simulated circuit is the port, but a port isp84 would refuse is refused alike.
  if (!isp84::ParsePortChoice(request.port, error)) {
    return isp84::FailBeforeRun("isp84-sim", request, log.get(), "port", error, 1);
  }
  const auto sim = isp84::SimPlatform::Create(line.settings, request, error);
  if (!sim) return isp84::Report("isp84-sim", error, isp84::BadUsage);
  isp84::Platform platform = sim->platform();
  platform.serials = counter.get();
  isp84::RunFinisher finish("isp84-sim", request, log.get());
  if (request.loop) {
    return finish.Loop(
        sim->Finish("isp84-sim", isp84::RunNextChipLoop(platform, request, std::ref(finish))));
  }
  isp84::RunReport report;
  return finish(report, sim->Finish("isp84-sim", isp84::RunProgrammer(platform, request, report)));
}
