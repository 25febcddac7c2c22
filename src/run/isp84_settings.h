#pragma once

#include <span>
#include <string>
#include <vector>

#include "run/request.h"

namespace isp84 {

// isp84's settings files, as other device programmers keep them: what the
// programmer circuit is (its port, its VDD switch), so that a user names it
// once. The system's first, then the user's own
// ($XDG_CONFIG_HOME/isp84/isp84.conf, by default ~/.config/isp84/isp84.conf),
// each where it exists; a later one stands over an earlier one, and the
// command line over both. xdgConfigHome and home as the environment gives
// them, null when unset.
std::vector<std::string> SettingsFilePaths(const char* xdgConfigHome, const char* home);

// Takes the settings of each file that exists into request, noting where
// each came from. False, with one line in error naming the file, the line
// and what is wrong, at the first file that cannot be read or holds an
// unknown key or a value that will not do.
bool TakeSettingsFiles(std::span<const std::string> paths, Request& request, std::string& error);

}  // namespace isp84
