#include "device/region_text.h"

#include <string>

#include "text/format.h"

namespace isp84 {

std::string_view RegionText(Region region) {
  switch (region) {
    case Region::ProgramMemory:
      return "Program memory";
    case Region::IdLocation:
      return "ID location";
    case Region::ConfigWord:
      return "Config Word";
    case Region::EepromData:
      return "EE Data memory";
    case Region::Illegal:
      break;
  }
  return "Illegal";
}

void ShowWordLine(Console& console, Region region, int32_t wordAddress, int32_t value) {
  console.RestartLine();
  // One write for the line: a full chip shows thousands.
  std::string line(RegionText(region));
  line += " Addr: " + HexWordText(wordAddress) + " := " + HexWordText(value);
  console.Write(line);
}

void ShowNotVerified(Console& console, int32_t held) {
  console.Bell();
  console.WriteLine(" ! NOT VERIFIED, Device = " + HexWordText(held));
}

}  // namespace isp84
