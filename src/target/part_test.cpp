#include "target/part.h"

#include <gtest/gtest.h>

namespace isp84 {
namespace {

TEST(Pic16c84Part, RegionBounds) {
  struct Case {
    int32_t address;
    Region region;
  };
  const Case cases[] = {
      {0x0000, Region::ProgramMemory}, {0x03FF, Region::ProgramMemory},
      {0x0400, Region::Illegal},       {0x1FFF, Region::Illegal},
      {0x2000, Region::IdLocation},    {0x2003, Region::IdLocation},
      {0x2004, Region::Illegal},       {0x2006, Region::Illegal},
      {0x2007, Region::ConfigWord},    {0x2008, Region::Illegal},
      {0x20FF, Region::Illegal},       {0x2100, Region::EepromData},
      {0x213F, Region::EepromData},    {0x2140, Region::Illegal},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pic16c84.RegionOf(c.address), c.region) << std::hex << c.address;
}

TEST(Pic16c84Part, ReadMasks) {
  struct Case {
    int32_t address;
    int32_t mask;
  };
  for (const Case& c : {Case{0x0000, 0x3FFF}, Case{0x2000, 0xFF}, Case{0x2001, 0x0F},
                        Case{0x2003, 0x0F}, Case{0x2007, 0x1F}, Case{0x2100, 0xFF}}) {
    EXPECT_EQ(Pic16c84.ReadMask(c.address), c.mask) << std::hex << c.address;
  }
}

}  // namespace
}  // namespace isp84
