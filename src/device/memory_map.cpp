#include "device/memory_map.h"

namespace isp84 {

Region RegionOf(int32_t wordAddress) {
  if (wordAddress < 0x0400) return Region::ProgramMemory;
  if (wordAddress >= 0x2000 && wordAddress <= 0x2003) return Region::IdLocation;
  if (wordAddress == ConfigWordAddress) return Region::ConfigWord;
  if (wordAddress >= 0x2100 && wordAddress <= 0x213F) return Region::EepromData;
  return Region::Illegal;
}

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

int32_t MaskedRead(int32_t wordAddress, int32_t value) {
  // The first ID location keeps eight bits, the others four.
  if (wordAddress >= 0x2000) value &= 0xFF;
  if (wordAddress == ConfigWordAddress) value &= 0x1F;
  if (wordAddress >= 0x2001 && wordAddress <= 0x2006) value &= 0x0F;
  return value;
}

}  // namespace isp84
