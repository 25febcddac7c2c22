#include "target/part.h"

namespace isp84 {
namespace {

// The first ID location shows its low byte, the others their low nibble.
constexpr uint16_t FirstIdMask = 0x00FF;
constexpr uint16_t IdMask = 0x000F;

}  // namespace

Region Part::RegionOf(int32_t wordAddress) const {
  for (const MemoryRegion& memory : memories) {
    if (memory.Contains(wordAddress)) return memory.region;
  }
  return Region::Illegal;
}

uint16_t Part::ReadMask(int32_t wordAddress) const {
  switch (RegionOf(wordAddress)) {
    case Region::IdLocation:
      return wordAddress == Memory(Region::IdLocation).first ? FirstIdMask : IdMask;
    case Region::ConfigWord:
      return config.implemented;
    case Region::EepromData:
      return BlankEepromByte;
    case Region::ProgramMemory:
    case Region::Illegal:
      break;
  }
  return WordBits;
}

}  // namespace isp84
