#include "programmer_request.h"

#include <cstdlib>

#include "program_messages.h"
#include "run/isp84_command_line.h"
#include "run/isp84_settings.h"

namespace isp84 {

std::optional<Request> ProgrammerRequest(std::string_view program,
                                         std::span<const std::string> arguments,
                                         const std::string& help, int& exitCode) {
  const Isp84CommandLine alone = ParseIsp84CommandLine(arguments);
  if (alone.action != CommandLine::Action::Run) {
    exitCode = AnswerCommandLine(program, alone.action, alone.error, help);
    return std::nullopt;
  }
  Request settings;
  std::string error;
  const auto paths = SettingsFilePaths(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  if (!TakeSettingsFiles(paths, settings, error)) {
    exitCode = Report(program, error, BadUsage);
    return std::nullopt;
  }
  return ParseIsp84CommandLine(arguments, settings).request;
}

}  // namespace isp84
