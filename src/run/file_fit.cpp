#include "run/file_fit.h"

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>

#include "run/file_words.h"
#include "text/format.h"

namespace isp84 {
namespace {

// EE data decodes the address counter's low eight bits: 256 bytes from 0x2100.
constexpr int32_t EepromSpaceBytes = 256;

// All ones on the bits a cell there would hold (3FFF, FF in EE data): the
// padding compilers write.
bool Blank(const Part& part, int32_t address, int32_t value) {
  const int32_t cell =
      address >= part.Memory(Region::EepromData).first ? BlankEepromByte : BlankWord;
  return (value & cell) == cell;
}

// An address past 16 bits in full.
std::string AddressText(int32_t address) {
  return address > 0xFFFF ? HexWordText(address >> 16) + HexWordText(address)
                          : HexWordText(address);
}

std::string RangeText(const MemoryRegion& memory) {
  return HexWordText(memory.first) + "-" + HexWordText(memory.last());
}

// Empty when the part can take the configuration word; else why not.
std::string ConfigMisfit(int32_t config, const Part& part) {
  const int32_t protection = part.config.protection;
  const int32_t bits = config & protection;
  if (part.config.implemented != WordBits || bits == 0 || bits == protection) return {};
  return "Config Word " + HexWordText(config) + " sets some of the " + std::string(part.name) +
         "'s protection bits (" + HexWordText(protection) + ") and clears others";
}

// Whether the file's configuration words can be meant for the part: a part
// without a device ID is told by the 1s of its missing bits too.
bool TakesConfigWords(const Part& part, const std::set<int32_t>& configWords) {
  return std::ranges::all_of(configWords, [&part](int32_t config) {
    return ConfigMisfit(config, part).empty() &&
           (part.deviceId || part.ShowsOwnConfigBits(static_cast<uint16_t>(config)));
  });
}

// What a pass over the file finds outside the part's map.
struct Outside {
  std::optional<int32_t> word;  // the first that is not blank
  int64_t blankWords = 0;
  // By Parts: whether the part has a cell for every word that is not blank.
  std::array<bool, Parts.size()> heldBy{};
};

Outside OutsideOf(ObjectFileReader& reader, const Part& part) {
  Outside outside;
  outside.heldBy.fill(true);
  FileWords(reader).ForEach(
      [&](int32_t address, int32_t value) {
        const bool cell = part.RegionOf(address) != Region::Illegal;
        if (Blank(part, address, value)) {
          if (!cell) ++outside.blankWords;
          return true;
        }
        if (!cell && !outside.word) outside.word = address;
        for (std::size_t i = 0; i < Parts.size(); ++i) {
          if (Parts[i]->RegionOf(address) == Region::Illegal) outside.heldBy[i] = false;
        }
        return true;
      },
      NoStop);
  return outside;
}

// The part the file is likely for: of the parts that have a cell for every
// word and take its configuration words, one of the part's own family
// first, then the smallest.
const Part* LikelyPart(const Outside& outside, const std::set<int32_t>& configWords,
                       const Part& part) {
  std::optional<std::tuple<bool, int32_t, int32_t, std::size_t>> best;
  for (std::size_t i = 0; i < Parts.size(); ++i) {
    const Part& each = *Parts[i];
    if (!outside.heldBy[i] || !TakesConfigWords(each, configWords)) continue;
    const auto rank = std::tuple(each.silicon.family != part.silicon.family,
                                 each.Memory(Region::ProgramMemory).cells,
                                 each.Memory(Region::EepromData).cells, i);
    if (!best || rank < *best) best = rank;
  }
  return best ? Parts[std::get<3>(*best)] : nullptr;
}

std::string OutsideText(int32_t address, const Part& part) {
  const std::string name(part.name);
  const MemoryRegion& program = part.Memory(Region::ProgramMemory);
  const MemoryRegion& eeprom = part.Memory(Region::EepromData);
  if (address < ConfigurationSpace) {
    return "Program word at " + AddressText(address) + " lies beyond the " + name +
           "'s program memory (" + RangeText(program) + ")";
  }
  if (address >= eeprom.first && address < eeprom.first + EepromSpaceBytes) {
    return "EE data byte at " + AddressText(address) + " lies beyond the " + name + "'s EE data (" +
           RangeText(eeprom) + ")";
  }
  if (address >= eeprom.first) {
    return "Word at " + AddressText(address) + " lies outside the " + name + "'s memory";
  }
  return "Word at " + AddressText(address) + " falls on no cell of the " + name +
         " (ID locations " + RangeText(part.Memory(Region::IdLocation)) + ", Config Word " +
         HexWordText(part.Memory(Region::ConfigWord).first) + ")";
}

std::string AskingForAnotherPart(const Part* likely) {
  const std::string which = likely != nullptr ? "a " + std::string(likely->name) : "another part";
  return ": is the file for " + which + "? Exiting.";
}

}  // namespace

bool FileFits(ObjectFileReader& reader, const ObjectFileSummary& file, const Part& part,
              Console& console) {
  if (part.outside == WordsOutside::Skipped) return true;
  const Outside outside = OutsideOf(reader, part);
  std::string misfit;
  for (const int32_t config : file.configWords) {
    if (misfit.empty()) misfit = ConfigMisfit(config, part);
  }
  if (misfit.empty() && outside.word) misfit = OutsideText(*outside.word, part);
  if (!misfit.empty()) {
    console.WriteLine(misfit + AskingForAnotherPart(LikelyPart(outside, file.configWords, part)));
    return false;
  }
  if (outside.blankWords != 0) {
    const std::string words = outside.blankWords == 1 ? " blank word" : " blank words";
    console.WriteLine("Left out:           " + std::to_string(outside.blankWords) + words +
                      " outside the " + std::string(part.name) + "'s memory");
  }
  return true;
}

}  // namespace isp84
