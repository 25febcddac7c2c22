#include "hexfile/hex_value.h"

#include <gtest/gtest.h>

namespace isp84 {
namespace {

TEST(HexValueTest, ReadsHexDigitsOnly) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"00", 0},
      {"0a", 10},
      {"fF", 255},
      {"3FFF", 0x3FFF},
      {"FFFF", 0xFFFF},
      {"000000000001", 1},
      {"7FFFFFFF", 0x7FFFFFFF},
      {"", -1},
      {" 1", -1},
      {"1 ", -1},
      {"1 2", -1},
      {"+1", -1},
      {"-1", -1},
      {"0x1", -1},
      {"G0", -1},
      {"80000000", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(HexValue(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace isp84
