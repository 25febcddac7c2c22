#include <string>
#include <vector>

#include "program_messages.h"
#include "run/programmer_command_line.h"
#include "run/run.h"
#include "sim/sim_options.h"
#include "sim_platform.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const isp84::SimCommandLine line = isp84::ParseSimCommandLine(arguments);
  if (line.action != isp84::CommandLine::Action::Run) {
    return isp84::AnswerCommandLine("isp84-sim", line.action, line.error,
                                    isp84::SimUsage("isp84", "[-p PART] [FILE]"));
  }
  // The programmer's own command line is isp84's, answered as it answers it.
  const isp84::ProgrammerCommandLine programmer =
      isp84::ParseProgrammerCommandLine(line.programmerArguments);
  if (programmer.action != isp84::CommandLine::Action::Run) {
    return isp84::AnswerCommandLine("isp84", programmer.action, programmer.error,
                                    isp84::ProgrammerUsage());
  }
  std::string error;
  const auto sim = isp84::SimPlatform::Create(line.settings, error);
  if (!sim) return isp84::Report("isp84-sim", error, isp84::BadUsage);
  return sim->Finish("isp84-sim", isp84::RunProgrammer(sim->platform(), programmer.request));
}
