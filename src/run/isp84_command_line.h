#pragma once

#include <span>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "run/request.h"

namespace isp84 {

// isp84's command line: [OPTIONS] [FILE]. Options may stand on either side
// of FILE; a second file name is ignored.
struct Isp84CommandLine {
  using Action = CommandLine::Action;
  Action action = Action::Run;
  Request request;
  std::string error;  // Error: what was wrong
};

// The command line over the settings of defaults (the settings files'):
// an option it gives stands over them.
Isp84CommandLine ParseIsp84CommandLine(std::span<const std::string> arguments,
                                       Request defaults = {});
std::string Isp84Usage();
// isp84's options as written, for a program that hands them on.
std::vector<OptionText> Isp84OptionTexts();

}  // namespace isp84
