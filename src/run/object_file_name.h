#pragma once

#include <string>
#include <vector>

namespace isp84 {

// The name shown for the object file: the argument upper-cased, with ".HEX"
// added when its last path component holds no ".".
std::string ObjectFileName(const std::string& argument);
// The names to open, as typed: the argument, or with no "." in its last path
// component, the argument with ".HEX" and then with ".hex".
std::vector<std::string> ObjectFileCandidates(const std::string& argument);

}  // namespace isp84
