#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "run/request.h"

namespace isp84 {

// What isp84's command line asks for, over the settings files
// (SettingsFilePaths, from this process's environment). Help, version and a
// line that will not do are answered before the files are read, so that a
// broken settings file never hides them; a file that will not do ends the
// program with one line (BadUsage). None, with the program's exit code in
// exitCode, when no run follows.
std::optional<Request> ProgrammerRequest(std::string_view program,
                                         std::span<const std::string> arguments,
                                         const std::string& help, int& exitCode);

}  // namespace isp84
