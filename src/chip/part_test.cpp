/*
 * Checks the part table through its public queries: RegionOf maps word addresses to regions,
 * ReadMask gives the bits a read keeps, Protected and Identifies judge words read back from a
 * chip, and FindPart resolves a name a user types. Each region case pairs the first and last word
 * of a region with the word just past it, so a bound moved by one fails at one of them. The
 * FindPart cases fix the exact error texts, including the full list of known parts in table order.
 */
#include "chip/part.h"

#include <gtest/gtest.h>

namespace isp84 {
namespace {

TEST(Pic16c84Part, RegionBounds) {
  struct Case {
    int32_t address;
    Region region;
  };
  // Program memory runs 0x0000 to 0x03FF (1024 words), IDs 0x2000 to 0x2003 (four words), config
  // is 0x2007 alone and EEPROM data runs 0x2100 to 0x213F (64 words); every gap between them is
  // Illegal.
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
  // Masks differ inside the ID region: 0x2000 keeps eight bits while 0x2001 and 0x2003 keep four.
  for (const Case& c : {Case{0x0000, 0x3FFF}, Case{0x2000, 0xFF}, Case{0x2001, 0x0F},
                        Case{0x2003, 0x0F}, Case{0x2007, 0x1F}, Case{0x2100, 0xFF}}) {
    EXPECT_EQ(Pic16c84.ReadMask(c.address), c.mask) << std::hex << c.address;
  }
}

TEST(Parts, FlashPartsHaveTheirOwnMapsAndBits) {
  EXPECT_EQ(Pic16f83.RegionOf(0x01FF), Region::ProgramMemory);
  EXPECT_EQ(Pic16f83.RegionOf(0x0200), Region::Illegal);
  EXPECT_EQ(Pic16f84.RegionOf(0x03FF), Region::ProgramMemory);
  // The 16F84A keeps all fourteen bits of its config word, against five (0x1F) on the 16C84.
  EXPECT_EQ(Pic16f84a.ReadMask(0x2007), 0x3FFF);
  // Any cleared protection bit protects a flash part; only bit 4 a 16C84.
  EXPECT_TRUE(Pic16f84a.Protected(0x3FEF));
  // 0x2FFF clears only bit 12 and still protects.
  EXPECT_TRUE(Pic16f84a.Protected(0x2FFF));
  // 0x3FF7 clears only bit 3, which the 16F84A does not count as a protection bit.
  EXPECT_FALSE(Pic16f84a.Protected(0x3FF0 | 0x0007));
  // 0x001F leaves bit 4 set, so the 16C84 ignores its cleared high bits.
  EXPECT_FALSE(Pic16c84.Protected(0x001F));
  EXPECT_TRUE(Pic16c84.Protected(0x3FEF));
  // Only the 16F84A answers with an ID, whatever its revision.
  EXPECT_TRUE(Pic16f84a.Identifies(0x0560));
  // 0x0560 and 0x057F differ only in the low five bits, and both are accepted.
  EXPECT_TRUE(Pic16f84a.Identifies(0x057F));
  EXPECT_FALSE(Pic16f84a.Identifies(0x3FFF));
  EXPECT_FALSE(Pic16f84a.Identifies(0x0000));
  EXPECT_FALSE(Pic16f84.Identifies(0x0560));
}

TEST(Parts, FoundByTheNamesUsersType) {
  struct Case {
    const char* name;
    const Part* part;
    const char* error;
  };
  for (const Case& c : {
           Case{"16c84", &Pic16c84, ""},
           Case{"PIC16F84A", &Pic16f84a, ""},
           Case{"pic16f84", &Pic16f84, ""},
           Case{"16F83", &Pic16f83, ""},
           Case{"16cr84", nullptr,
                "the PIC16CR84 has ROM program memory, which cannot be programmed"},
           Case{"PIC16CR83", nullptr,
                "the PIC16CR83 has ROM program memory, which cannot be programmed"},
           Case{"16f628", nullptr,
                "unknown part '16f628' (parts: 16c84, 16f84a, 16f84, 16f83, 16f627a, 16f628a, "
                "16f648a, 16f873a, 16f874a, 16f876a, 16f877a, 12f629, 12f675, 16f630, 16f676)"},
           Case{"pic", nullptr,
                "unknown part 'pic' (parts: 16c84, 16f84a, 16f84, 16f83, 16f627a, 16f628a, "
                "16f648a, 16f873a, 16f874a, 16f876a, 16f877a, 12f629, 12f675, 16f630, 16f676)"},
       }) {
    std::string error;
    // error starts empty and must stay empty on success; letter case and the pic prefix are both
    // optional, while pic alone is an unknown name echoed as typed.
    EXPECT_EQ(FindPart(c.name, error), c.part) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

}  // namespace
}  // namespace isp84
