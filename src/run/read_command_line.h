#pragma once

#include <span>
#include <string>

#include "cli/command_line.h"
#include "platform/file_writer.h"

namespace isp84 {

// The reader's command line: [--force] FILE.
struct ReadCommandLine {
  using Action = CommandLine::Action;
  Action action = Action::Run;
  std::string file;
  Overwrite overwrite = Overwrite::Refuse;  // --force allows it
  std::string error;                        // Error: what was wrong
};

// Options may stand before or after FILE; "--" ends them, for a FILE whose
// name starts with "-".
ReadCommandLine ParseReadCommandLine(std::span<const std::string> arguments);
std::string ReadUsage();

}  // namespace isp84
