#include "device/region_text.h"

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

}  // namespace isp84
