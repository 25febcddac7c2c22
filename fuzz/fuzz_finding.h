#pragma once

#include <stdexcept>
#include <string>

namespace isp84::fuzz {

// A property of the code under test that an input broke. Thrown, not
// aborted on, so that a replayed regression fails its test alone.
struct FuzzFinding : std::logic_error {
  using std::logic_error::logic_error;
};

inline void Require(bool holds, const std::string& property) {
  if (!holds) throw FuzzFinding(property);
}

}  // namespace isp84::fuzz
