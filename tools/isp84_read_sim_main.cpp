#include <string>
#include <vector>

#include "program_messages.h"
#include "run/chip_reader.h"
#include "run/read_command_line.h"
#include "sim/sim_options.h"
#include "sim_platform.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const isp84::SimCommandLine line = isp84::ParseSimCommandLine(arguments);
  if (line.action != isp84::CommandLine::Action::Run) {
    return isp84::AnswerCommandLine("isp84-read-sim", line.action, line.error,
                                    isp84::SimUsage("isp84-read", "[--force] FILE"));
  }
  std::string error;
  const auto sim = isp84::SimPlatform::Create(line.settings, error);
  if (!sim) return isp84::Report("isp84-read-sim", error, isp84::BadUsage);
  // The reader's own command line is isp84-read's, answered as it answers it.
  const isp84::ReadCommandLine read = isp84::ParseReadCommandLine(line.programmerArguments);
  const int exitCode =
      read.action == isp84::CommandLine::Action::Run
          ? isp84::RunChipReader(sim->platform(), read.file, read.overwrite)
          : isp84::AnswerCommandLine("isp84-read", read.action, read.error, isp84::ReadUsage());
  return sim->Finish("isp84-read-sim", exitCode);
}
