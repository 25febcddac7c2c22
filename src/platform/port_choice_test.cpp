#include "platform/port_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace isp84 {
namespace {

using Kind = PortChoice::Kind;

struct ChoiceCase {
  const char* text;
  Kind kind;
  const char* device;
  uint16_t ioBase;
};

TEST(ParsePortChoice, TellsAnIoBaseByItsPrefixAndTakesAnythingElseAsADevice) {
  const ChoiceCase cases[] = {
      {"", Kind::Default, "/dev/parport0", 0x378},
      {"/dev/parport1", Kind::Ppdev, "/dev/parport1", 0x378},
      {"parports/pp0", Kind::Ppdev, "parports/pp0", 0x378},
      // Digits alone are a path: only the prefix makes a number.
      {"378", Kind::Ppdev, "378", 0x378},
      {"0x278", Kind::DirectIo, "/dev/parport0", 0x278},
      {"0XD010", Kind::DirectIo, "/dev/parport0", 0xD010},
      {"0xd010", Kind::DirectIo, "/dev/parport0", 0xD010},
      {"0x0000378", Kind::DirectIo, "/dev/parport0", 0x378},
      {"0x100", Kind::DirectIo, "/dev/parport0", 0x100},
      {"0xfffd", Kind::DirectIo, "/dev/parport0", 0xFFFD},
  };
  for (const ChoiceCase& c : cases) {
    std::string error;
    const std::optional<PortChoice> choice = ParsePortChoice(c.text, error);
    ASSERT_TRUE(choice.has_value()) << c.text << ": " << error;
    EXPECT_EQ(choice->kind, c.kind) << c.text;
    EXPECT_EQ(choice->device, c.device) << c.text;
    EXPECT_EQ(choice->ioBase, c.ioBase) << c.text;
    EXPECT_EQ(error, "") << c.text;
  }
}

struct RefusalCase {
  std::vector<const char*> texts;
  std::string why;
};

TEST(ParsePortChoice, RefusesAMalformedTooLowOrTooHighIoBaseSayingWhy) {
  const RefusalCase cases[] = {
      {{"0x", "0X", "0x37g", "0x-378", "0x+378", "0x 378", "0x378 ", "0x0x378"},
       "an I/O base is hexadecimal digits after 0x, such as 0x378"},
      {{"0x0", "0x20", "0x70", "0xcf", "0xff"},
       "I/O addresses below 0x100 belong to the system board, not to a parallel port"},
      {{"0xfffe", "0xffff", "0x10000", "0x100000000000000000000"},
       "an I/O base goes up to 0xfffd, as the port's three registers end by 0xffff"},
  };
  for (const RefusalCase& c : cases) {
    for (const char* text : c.texts) {
      std::string error;
      EXPECT_FALSE(ParsePortChoice(text, error).has_value()) << text;
      EXPECT_EQ(error, "bad port '" + std::string(text) + "': " + c.why);
    }
  }
}

TEST(PortNames, ShowTheDeviceOrTheIoBaseAndHowThePortIsReached) {
  EXPECT_EQ(PpdevPortName("/dev/parport1"), "/dev/parport1 (ppdev)");
  EXPECT_EQ(DirectIoPortName(0x378), "0x378 (direct I/O)");
  EXPECT_EQ(DirectIoPortName(0xD010), "0xd010 (direct I/O)");
  EXPECT_EQ(DirectIoPortName(0), "0x0 (direct I/O)");
}

}  // namespace
}  // namespace isp84
