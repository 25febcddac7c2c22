#pragma once

#include <string>
#include <string_view>

#include "chip/part.h"

namespace isp84 {

// Takes a part by the name a user types into settings.*Setting, as an
// Option's take; a part unknown or not programmable will not do.
template <auto Setting, typename Settings>
bool TakePart(std::string_view name, Settings& settings, std::string& error) {
  settings.*Setting = FindPart(name, error);
  return settings.*Setting != nullptr;
}

}  // namespace isp84
