#pragma once

#include <functional>
#include <string>

namespace isp84 {

// Offers take each path that exists and spells path with its letters in any
// case, in every component, in sorted order component by component, until
// take accepts one. False when it accepts none. ".", ".." and empty
// components are kept as they are.
bool FindIgnoringCase(const std::string& path, const std::function<bool(const std::string&)>& take);

}  // namespace isp84
