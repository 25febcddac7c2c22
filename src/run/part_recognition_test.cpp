#include "run/part_recognition.h"

#include <gtest/gtest.h>

namespace isp84 {
namespace {

TEST(PartRecognition, TheChipConfirmsOrContradictsThePartNamed) {
  struct Case {
    const Part* named;
    ChipIdentity chip;
    const Part* part;  // null: the run stops with problem
    const char* line;  // the device type line, or the problem
  };
  const Case cases[] = {
      // Nothing named: the ID tells a 16F84A; bits 13:5 all set a 16C84, or
      // an unprotected 16F84 or 16F83, whose protection bits are all written.
      {nullptr, {0x3FFF, 0x3FFF}, &Pic16c84Unnamed, ""},
      {nullptr, {0x3FFF, 0x3FE5}, &Pic16c84Unnamed, ""},
      {nullptr, {0x0564, 0x3FF1}, &Pic16f84a, "Device type:        PIC16F84A (revision 4)"},
      // An unprotected 16F84 reads like a 16C84; a protected one does not.
      {nullptr, {0x3FFF, 0x3FF1}, &Pic16c84Unnamed, ""},
      {nullptr,
       {0x3FFF, 0x000F},
       nullptr,
       "Config Word 000F is no PIC16C84's: name the part in the socket with --part 16f84 or "
       "--part 16f83; a bad link reads so too (try isp84 --check), exiting."},
      {nullptr,
       {0x0000, 0x0000},
       nullptr,
       "Device ID and Config Word read 0000: the data line may be held low; if the link is "
       "sound, name the part with --part 16f84 or --part 16f83, exiting."},
      // Named: what the chip shows must not say otherwise.
      {&Pic16f84, {0x3FFF, 0x3FF1}, &Pic16f84, "Device type:        PIC16F84"},
      {&Pic16f83, {0x3FFF, 0x000F}, &Pic16f83, "Device type:        PIC16F83"},
      {&Pic16f84a, {0x057F, 0x3FFF}, &Pic16f84a, "Device type:        PIC16F84A (revision 31)"},
      {&Pic16c84, {0x3FFF, 0x3FFF}, &Pic16c84, ""},
      {&Pic16f84,
       {0x0562, 0x3FFF},
       nullptr,
       "Device ID 0562 is a PIC16F84A (revision 2), not a PIC16F84: name it with --part 16f84a, "
       "exiting."},
      {&Pic16c84,
       {0x0562, 0x3FFF},
       nullptr,
       "Device ID 0562 is a PIC16F84A (revision 2), not a PIC16C84: name it with --part 16f84a, "
       "exiting."},
      {&Pic16f84a,
       {0x3FFF, 0x3FFF},
       nullptr,
       "No PIC16F84A device ID at 2006 (read 3FFF): check the part in the socket and the "
       "programmer's link, exiting."},
      {&Pic16f84a,
       {0x0000, 0x0000},
       nullptr,
       "No PIC16F84A device ID at 2006 (read 0000): check the part in the socket and the "
       "programmer's link, exiting."},
      {&Pic16c84,
       {0x3FFF, 0x000F},
       nullptr,
       "Config Word 000F is no PIC16C84's: name the part in the socket with --part 16f84 or "
       "--part 16f83; a bad link reads so too (try isp84 --check), exiting."},
  };
  for (const Case& c : cases) {
    std::string problem;
    const Part* part = RecognisePart(c.named, c.chip, problem);
    EXPECT_EQ(part, c.part) << c.line;
    EXPECT_EQ(part ? DeviceTypeLine(*part, c.chip) : problem, c.line);
  }
}

}  // namespace
}  // namespace isp84
