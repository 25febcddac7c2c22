/*
 * Turns region names into a set of four flags and back again: RegionName gives each region its
 * user-facing word, Parse splits a comma list and sets the flag of each word it matches, and
 * Chosen lists the flags that are set. Only the four regions in ChoosableRegions can be named, so
 * outside, the name of Illegal, is refused.
 */
#include "chip/region_choice.h"

#include <algorithm>

namespace isp84 {
namespace {

constexpr Region ChoosableRegions[] = {Region::ProgramMemory, Region::IdLocation,
                                       Region::ConfigWord, Region::EepromData};

}  // namespace

std::string_view RegionName(Region region) {
  switch (region) {
    case Region::ProgramMemory:
      return "program";
    case Region::IdLocation:
      return "ids";
    case Region::ConfigWord:
      return "config";
    case Region::EepromData:
      return "ee";
    case Region::Illegal:
      break;
  }
  return "outside";
}

std::optional<RegionChoice> RegionChoice::Parse(std::string_view list, std::string& error) {
  RegionChoice choice;
  // Cleared first because a RegionChoice starts with every region chosen; without this every list
  // would mean all.
  choice.chosen_.fill(false);
  // The <= lets the piece after the last comma, even an empty one, be checked: "ee," ends with an
  // empty name and fails, as does an empty list.
  for (std::size_t start = 0; start <= list.size();) {
    // find gives npos after the last name; min clamps it to the end so substr and the next start
    // stay in range.
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view name = list.substr(start, comma - start);
    bool known = false;
    for (const Region region : ChoosableRegions) {
      if (name != RegionName(region)) continue;
      // A repeated name only sets the same flag again, so "ids,ids" is accepted.
      choice.chosen_[static_cast<std::size_t>(region)] = true;
      known = true;
    }
    if (!known) {
      error = "--regions takes program, ids, config and ee, separated by commas, got '" +
              std::string(list) + "'";
      return std::nullopt;
    }
    start = comma + 1;
  }
  return choice;
}

std::vector<Region> RegionChoice::Chosen() const {
  std::vector<Region> chosen;
  // Follows ChoosableRegions, not the typed order: "config,program" lists program first.
  for (const Region region : ChoosableRegions) {
    if (Has(region)) chosen.push_back(region);
  }
  return chosen;
}

}  // namespace isp84
