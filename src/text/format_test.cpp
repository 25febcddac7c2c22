#include "text/format.h"

#include <gtest/gtest.h>

namespace isp84 {
namespace {

TEST(HexDigitTest, GivesUpperCaseDigitsAndXFromSixteenOn) {
  const struct {
    int16_t value;
    char digit;
  } cases[] = {{0, '0'}, {9, '9'}, {10, 'A'}, {15, 'F'}, {16, 'X'}, {255, 'X'}};
  for (const auto& c : cases) EXPECT_EQ(HexDigit(c.value), c.digit) << c.value;
}

TEST(HexByteTextTest, GivesTwoDigitsAndXForTheHighDigitFrom256On) {
  const struct {
    int16_t value;
    const char* text;
  } cases[] = {{0, "00"}, {5, "05"}, {0x1F, "1F"}, {255, "FF"}, {256, "X0"}, {0x123, "X3"}};
  for (const auto& c : cases) EXPECT_EQ(HexByteText(c.value), c.text) << c.value;
}

TEST(HexWordTextTest, GivesTheLowSixteenBitsAsFourDigits) {
  const struct {
    int32_t value;
    const char* text;
  } cases[] = {{0, "0000"},     {0x2007, "2007"}, {0x3FFF, "3FFF"},
               {65535, "FFFF"}, {65536, "0000"},  {0x12345, "2345"}};
  for (const auto& c : cases) EXPECT_EQ(HexWordText(c.value), c.text) << c.value;
}

TEST(FileDateTextTest, GivesDayMonthYearAndTimeInTwoDigitFields) {
  const struct {
    FileDate date;
    const char* text;
  } cases[] = {
      {{1998, 1, 7, 16, 45}, "07/01/98 @ 16:45"},
      {{2000, 2, 1, 0, 0}, "01/02/00 @ 00:00"},
      {{2003, 12, 31, 23, 59}, "31/12/03 @ 23:59"},
      {FileDate{}, "00/00/80 @ 00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileDateText(c.date), c.text) << c.text;
}

}  // namespace
}  // namespace isp84
