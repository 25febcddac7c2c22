/*
 * Exercises RegionChoice::Parse on accepted and refused lists, and Takes on words inside and
 * outside a part's map.
 */
#include "chip/region_choice.h"

#include <gtest/gtest.h>

namespace isp84 {
namespace {

TEST(RegionChoice, ParsesAListOfNames) {
  struct Case {
    std::string_view list;
    std::vector<Region> chosen;
  };
  // Chosen comes back in region order with duplicates folded, and All holds only when all four
  // names were given.
  const Case cases[] = {
      {"ee", {Region::EepromData}},
      {"config,program", {Region::ProgramMemory, Region::ConfigWord}},
      {"ids,ids", {Region::IdLocation}},
      {"program,ids,config,ee",
       {Region::ProgramMemory, Region::IdLocation, Region::ConfigWord, Region::EepromData}},
  };
  for (const Case& each : cases) {
    std::string error;
    const std::optional<RegionChoice> choice = RegionChoice::Parse(each.list, error);
    ASSERT_TRUE(choice) << each.list << ": " << error;
    EXPECT_EQ(choice->Chosen(), each.chosen) << each.list;
    EXPECT_EQ(choice->All(), each.chosen.size() == 4) << each.list;
  }
}

TEST(RegionChoice, RefusesAnythingElse) {
  // Empty pieces, a longer or capitalised word and the name outside are all refused, with the
  // whole list quoted in the error.
  for (const std::string_view list :
       {"", "ee,", ",ee", "eeprom", "EE", "program,,ids", "outside"}) {
    std::string error;
    EXPECT_FALSE(RegionChoice::Parse(list, error)) << list;
    EXPECT_EQ(error, "--regions takes program, ids, config and ee, separated by commas, got '" +
                         std::string(list) + "'");
  }
}

TEST(RegionChoice, TakesWordsOutsideTheMapToReport) {
  std::string error;
  const std::optional<RegionChoice> ee = RegionChoice::Parse("ee", error);
  ASSERT_TRUE(ee);
  EXPECT_TRUE(ee->Takes(Pic16f84a, 0x2100));
  EXPECT_FALSE(ee->Takes(Pic16f84a, 0x0000));
  EXPECT_FALSE(ee->Takes(Pic16f84a, ConfigWordAddress));
  // 0x3000 lies in no region of the 16F84A, so even a choice of ee alone takes it, for the run to
  // report.
  EXPECT_TRUE(ee->Takes(Pic16f84a, 0x3000));
}

}  // namespace
}  // namespace isp84
