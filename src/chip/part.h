#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace isp84 {

// What a chip holds, by word address; every address outside the regions is Illegal.
enum class Region : uint8_t { ProgramMemory, IdLocation, ConfigWord, EepromData, Illegal };

// Where the load-configuration command puts the address counter: the ID
// locations, the device ID, the configuration word and, from 0x2100, the EE data.
inline constexpr int32_t ConfigurationSpace = 0x2000;
inline constexpr int32_t DeviceIdAddress = 0x2006;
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
  // The bits written as 1 to keep protection off, and cleared to set it:
  // the protection bits, or more where the part in the socket is not sure.
  uint16_t protectionLoad;
  uint16_t powerUpTimer;
  bool powerUpTimerOnWhenSet;
  uint16_t watchdog;
  uint16_t oscillator;
};

// The word at DeviceIdAddress of a part that has one.
struct DeviceId {
  uint16_t mask;
  uint16_t value;
  uint16_t revisionMask;
};

// A command that starts a programming cycle, and how long the programmer
// gives the cycle.
struct ProgrammingCycle {
  int16_t command;
  uint16_t waitMilliseconds;
};

// How the part's program memory is bulk erased: a load of all ones first or
// not, then command 9, or commands 1 and 7 around the cycle.
enum class BulkErase : uint8_t { Command9, LoadedCommand9, LoadedCommands1And7 };

// What the silicon itself takes, for the simulated chip.
struct Silicon {
  int64_t eraseProgramNanoseconds;  // command 8
  int64_t programOnlyNanoseconds;   // command 24; 0 where the part has no such command
  int64_t bulkEraseNanoseconds;
  // The part decodes only the low four bits of most commands.
  bool ignoresTopCommandBits;
  // A bulk erase with the address counter in the configuration space erases
  // the ID locations too, never the configuration word (DS30262E 2.3.1.9).
  bool bulkEraseTakesIdsInConfigurationSpace;
};

// One chip the programmer knows, described as data: the code only reads it.
struct Part {
  std::string_view name;
  // In the order of Region, Illegal left out.
  std::array<MemoryRegion, 4> memories;
  ConfigurationBits config;
  std::optional<DeviceId> deviceId;
  // Every word, and where the part has programOnly every word that does not
  // read erased, is programmed by eraseProgram.
  ProgrammingCycle eraseProgram;
  std::optional<ProgrammingCycle> programOnly;
  BulkErase bulkErase;
  Silicon silicon;

  const MemoryRegion& Memory(Region region) const {
    return memories[static_cast<std::size_t>(region)];
  }
  Region RegionOf(int32_t wordAddress) const;
  // The bits of a read at wordAddress that the programmer compares and shows.
  uint16_t ReadMask(int32_t wordAddress) const;
  bool Protected(uint16_t configWord) const {
    return (configWord & config.protection) != config.protection;
  }
  bool Identifies(uint16_t deviceIdWord) const {
    return deviceId && (deviceIdWord & deviceId->mask) == deviceId->value;
  }
};

inline constexpr int64_t Milliseconds = 1'000'000;  // in nanoseconds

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
               .protectionLoad = 0x0010,
               .powerUpTimer = 0x0008,
               .powerUpTimerOnWhenSet = true,
               .watchdog = 0x0004,
               .oscillator = 0x0003},
    .deviceId = std::nullopt,
    .eraseProgram = {8, 30},
    .programOnly = std::nullopt,
    .bulkErase = BulkErase::Command9,
    .silicon = {.eraseProgramNanoseconds = 10 * Milliseconds,
                .programOnlyNanoseconds = 0,
                .bulkEraseNanoseconds = 10 * Milliseconds,
                .ignoresTopCommandBits = false,
                .bulkEraseTakesIdsInConfigurationSpace = false},
};

// The flash successors share the 16C84's pins and commands; all fourteen
// configuration bits are implemented, bits 13:4 all protect.
inline constexpr ConfigurationBits FlashConfiguration{.implemented = WordBits,
                                                      .protection = 0x3FF0,
                                                      .protectionLoad = 0x3FF0,
                                                      .powerUpTimer = 0x0008,
                                                      .powerUpTimerOnWhenSet = false,
                                                      .watchdog = 0x0004,
                                                      .oscillator = 0x0003};

inline constexpr Part Pic16f84a{
    .name = "PIC16F84A",
    .memories = {{
        {Region::ProgramMemory, 0x0000, 1024, WordBits},
        {Region::IdLocation, ConfigurationSpace, 4, WordBits},
        {Region::ConfigWord, ConfigWordAddress, 1, WordBits},
        {Region::EepromData, 0x2100, 64, BlankEepromByte},
    }},
    .config = FlashConfiguration,
    .deviceId = DeviceId{.mask = 0x3FE0, .value = 0x0560, .revisionMask = 0x001F},
    .eraseProgram = {8, 10},
    .programOnly = ProgrammingCycle{24, 5},
    .bulkErase = BulkErase::LoadedCommand9,
    .silicon = {.eraseProgramNanoseconds = 8 * Milliseconds,
                .programOnlyNanoseconds = 4 * Milliseconds,
                .bulkEraseNanoseconds = 10 * Milliseconds,
                .ignoresTopCommandBits = true,
                .bulkEraseTakesIdsInConfigurationSpace = true},
};

inline constexpr Part Pic16f84{
    .name = "PIC16F84",
    .memories = Pic16f84a.memories,
    .config = FlashConfiguration,
    .deviceId = std::nullopt,
    .eraseProgram = {8, 30},
    .programOnly = std::nullopt,
    .bulkErase = BulkErase::LoadedCommands1And7,
    .silicon = {.eraseProgramNanoseconds = 20 * Milliseconds,
                .programOnlyNanoseconds = 0,
                .bulkEraseNanoseconds = 10 * Milliseconds,
                .ignoresTopCommandBits = false,
                .bulkEraseTakesIdsInConfigurationSpace = false},
};

inline constexpr Part Pic16f83{
    .name = "PIC16F83",
    .memories = {{
        {Region::ProgramMemory, 0x0000, 512, WordBits},
        Pic16f84.memories[1],
        Pic16f84.memories[2],
        Pic16f84.memories[3],
    }},
    .config = FlashConfiguration,
    .deviceId = std::nullopt,
    .eraseProgram = Pic16f84.eraseProgram,
    .programOnly = std::nullopt,
    .bulkErase = Pic16f84.bulkErase,
    .silicon = Pic16f84.silicon,
};

// A chip that reads as a PIC16C84 but was not named. A PIC16F84 or PIC16F83
// reads the same until it is protected, and protects with bits 13:4 all
// equal; the PIC16C84 ignores bits 13:5, so writing all ten serves the three.
inline constexpr Part Pic16c84Unnamed = [] {
  Part part = Pic16c84;
  part.config.protectionLoad = FlashConfiguration.protection;
  return part;
}();

// Every part a user can name, the default first.
inline constexpr std::array<const Part*, 4> Parts{&Pic16c84, &Pic16f84a, &Pic16f84, &Pic16f83};

// The part a user names: 16f84a or PIC16F84A, in any case. Null, with the
// reason in error, for a part that is unknown or cannot be programmed here.
const Part* FindPart(std::string_view name, std::string& error);
// The names FindPart takes, for a usage text: "16c84, 16f84a, 16f84, 16f83".
std::string PartNames();
// The name of the part as a user types it: 16f84a.
std::string PartOptionName(const Part& part);

}  // namespace isp84
