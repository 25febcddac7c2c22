#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/stop_request.h"

namespace isp84 {

// How many spellings of a directory the search follows at each depth: no
// one keeps more directories that differ only in letter case than this.
inline constexpr std::size_t MostSpellingsFollowed = 64;

// Offers take each path that exists and spells path with its letters in any
// case, in every component, in sorted order component by component, until
// take accepts one. False when it accepts none. ".", ".." and empty
// components are kept as they are. Spellings that lead to one directory are
// followed once, as the first of them, and at most MostSpellingsFollowed at
// each depth, so that links such as a -> . and A -> . cannot make the search
// grow with the path's depth; each directory read heeds the stop request.
bool FindIgnoringCase(const std::string& path, const std::function<bool(const std::string&)>& take,
                      StopRequest& stop);

}  // namespace isp84
