#include "chip/part.h"

#include <algorithm>
#include <cstdio>

namespace isp84 {
namespace {

// ROM parts: only their EE data and configuration word take a write.
constexpr std::array<std::string_view, 2> RomParts{"PIC16CR83", "PIC16CR84"};

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower;
}

// The name without "pic", as the user types it: 16f84a.
std::string ShortName(std::string_view name) {
  std::string lower = Lower(name);
  if (lower.starts_with("pic")) lower.erase(0, 3);
  return lower;
}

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
      return wordAddress == Memory(Region::IdLocation).first ? idBits.first : idBits.others;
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

const Part* FindPart(std::string_view name, std::string& error) {
  const std::string wanted = ShortName(name);
  for (const Part* part : Parts) {
    if (ShortName(part->name) == wanted) return part;
  }
  for (std::string_view rom : RomParts) {
    if (ShortName(rom) == wanted) {
      error = "the " + std::string(rom) + " has ROM program memory, which cannot be programmed";
      return nullptr;
    }
  }
  error = "unknown part '" + std::string(name) + "' (parts: " + PartNames() + ")";
  return nullptr;
}

std::string PartOptionName(const Part& part) {
  return ShortName(part.name);
}

std::string PartList() {
  std::string list;
  for (const Part* part : Parts) {
    char line[96];
    char id[16] = "none";
    if (part->deviceId) {
      std::snprintf(id, sizeof id, "%04X/%04X", part->deviceId->value, part->deviceId->mask);
    }
    std::snprintf(line, sizeof line, "%-8s %-11s ID %-9s %5d words %4d EE bytes\n",
                  ShortName(part->name).c_str(), std::string(part->name).c_str(), id,
                  part->Memory(Region::ProgramMemory).cells,
                  part->Memory(Region::EepromData).cells);
    list += line;
  }
  return list;
}

std::string PartNames() {
  std::string names;
  for (const Part* part : Parts) names += (names.empty() ? "" : ", ") + ShortName(part->name);
  return names;
}

}  // namespace isp84
