#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace isp84 {

// What a chip holds, by word address; every address outside the regions is Illegal.
enum class Region : uint8_t { ProgramMemory, IdLocation, ConfigWord, EepromData, Illegal };

// Where the load-configuration command puts the address counter: the ID
// locations, the configuration word and, from 0x2100, the EE data.
inline constexpr int32_t ConfigurationSpace = 0x2000;
inline constexpr int32_t ConfigWordAddress = 0x2007;

// A program word and a read data frame carry 14 bits.
inline constexpr uint16_t WordBits = 0x3FFF;
inline constexpr uint16_t BlankWord = WordBits;
inline constexpr uint16_t BlankEepromByte = 0xFF;

struct MemoryRegion {
  Region region;
  int32_t first;  // word address of the first cell
  int32_t cells;
  uint16_t heldBits;  // the bits each cell keeps

  bool Contains(int32_t wordAddress) const {
    return wordAddress >= first && wordAddress - first < cells;
  }
  int32_t last() const { return first + cells - 1; }
};

// The configuration word's bits. A set protection bit means no protection.
struct ConfigurationBits {
  uint16_t implemented;
  uint16_t protection;
  uint16_t powerUpTimer;
  bool powerUpTimerOnWhenSet;
  uint16_t watchdog;
  uint16_t oscillator;
};

// One chip the programmer knows, described as data: the code only reads it.
struct Part {
  std::string_view name;
  // In the order of Region, Illegal left out.
  std::array<MemoryRegion, 4> memories;
  ConfigurationBits config;

  const MemoryRegion& Memory(Region region) const {
    return memories[static_cast<std::size_t>(region)];
  }
  Region RegionOf(int32_t wordAddress) const;
  // The bits of a read at wordAddress that the programmer compares and shows.
  uint16_t ReadMask(int32_t wordAddress) const;
  bool Protected(uint16_t configWord) const {
    return (configWord & config.protection) != config.protection;
  }
};

inline constexpr Part Pic16c84{
    .name = "PIC16C84",
    .memories = {{
        {Region::ProgramMemory, 0x0000, 1024, WordBits},
        {Region::IdLocation, ConfigurationSpace, 4, WordBits},
        {Region::ConfigWord, ConfigWordAddress, 1, 0x001F},
        {Region::EepromData, 0x2100, 64, BlankEepromByte},
    }},
    .config = {.implemented = 0x001F,
               .protection = 0x0010,
               .powerUpTimer = 0x0008,
               .powerUpTimerOnWhenSet = true,
               .watchdog = 0x0004,
               .oscillator = 0x0003},
};

}  // namespace isp84
