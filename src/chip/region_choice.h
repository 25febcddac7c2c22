#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chip/part.h"

namespace isp84 {

// The name a user types and a script reads for a region: program, ids,
// config, ee; outside for Illegal.
std::string_view RegionName(Region region);

// The regions a run programs, verifies or reads (--regions); all by default.
class RegionChoice {
 public:
  // A list such as "program,ee": each name once at least; empty, with the
  // reason in error, for anything else.
  static std::optional<RegionChoice> Parse(std::string_view list, std::string& error);

  // A word outside the part's map is no region's to skip: the run reports it.
  bool Has(Region region) const {
    return region == Region::Illegal || chosen_[static_cast<std::size_t>(region)];
  }
  bool Takes(const Part& part, int32_t wordAddress) const {
    return Has(part.RegionOf(wordAddress));
  }
  bool All() const { return chosen_ == std::array{true, true, true, true}; }
  // In the order of Region.
  std::vector<Region> Chosen() const;

 private:
  std::array<bool, 4> chosen_{true, true, true, true};
};

}  // namespace isp84
