#include <string>
#include <vector>

#include "program_messages.h"
#include "run/run.h"
#include "sim/sim_options.h"
#include "sim_platform.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const isp84::SimCommandLine line = isp84::ParseSimCommandLine(arguments);
  if (line.action != isp84::CommandLine::Action::Run) {
    return isp84::AnswerCommandLine("isp84-sim", line.action, line.error,
                                    isp84::SimUsage("isp84", "[OBJECT_FILE [ARGS...]]"));
  }
  std::string error;
  const auto sim = isp84::SimPlatform::Create(line.settings, error);
  if (!sim) return isp84::Report("isp84-sim", error, isp84::BadUsage);
  return sim->Finish("isp84-sim", isp84::RunProgrammer(sim->platform(), line.programmerArguments));
}
