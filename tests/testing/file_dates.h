#pragma once

#include <string>

#include "platform/object_file.h"

namespace isp84::testing {

// Gives a file a last-write time, in local time, to the minute. False when
// the file system refuses.
bool SetLastWriteDate(const std::string& path, const FileDate& date);

}  // namespace isp84::testing
