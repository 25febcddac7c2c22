#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/file_writer.h"

namespace isp84 {

// What isp84-read and isp84-read-sim do with the reader's command line:
// help, version and a bad command line are answered here, a read is handed
// to read with its file. Returns the exit code.
int RunReadProgram(const std::vector<std::string>& arguments,
                   const std::function<int(const std::string& file, Overwrite overwrite)>& read);

}  // namespace isp84
