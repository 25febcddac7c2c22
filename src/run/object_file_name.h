#pragma once

#include <string>
#include <vector>

namespace isp84 {

// The name shown for the object file: the argument upper-cased, with ".HEX"
// added when it holds no "." anywhere.
std::string ObjectFileName(const std::string& argument);
// The names to open, as typed: the argument, or with no "." in it, the
// argument with ".HEX" and then with ".hex".
std::vector<std::string> ObjectFileCandidates(const std::string& argument);

}  // namespace isp84
