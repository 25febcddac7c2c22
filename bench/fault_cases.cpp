#include "fault_cases.h"

#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "hexfile/hex_writer.h"
#include "sim/chip_map.h"

namespace isp84::bench {
namespace {

constexpr std::size_t RecordBytes = 16;
constexpr int32_t EepromBytes = 64;

uint16_t Below(std::mt19937_64& random, uint64_t bound) {
  return static_cast<uint16_t>(random() % bound);
}

// MCLR kept on: a chip locked out of programming mode is refused, not
// something to judge.
uint16_t UnprotectedConfig(const Part& part, uint16_t bits) {
  return static_cast<uint16_t>((bits & part.config.implemented) | part.config.protection |
                               part.config.mclrEnable);
}

uint16_t ProtectedIf(bool protects, const Part& part, uint16_t config) {
  return protects ? static_cast<uint16_t>(config & ~part.config.protection) : config;
}

std::vector<uint16_t> Words(std::mt19937_64& random, std::size_t count, uint64_t bound) {
  std::vector<uint16_t> words(count);
  for (uint16_t& word : words) word = Below(random, bound);
  return words;
}

// Runs of one value, 16 to 255 words long, a third of them blank.
std::vector<uint16_t> Runs(std::mt19937_64& random, std::size_t count, uint16_t blank) {
  std::vector<uint16_t> words;
  while (words.size() < count) {
    const uint16_t value = random() % 3 == 0 ? blank : Below(random, blank + 1u);
    words.insert(words.end(), 16 + random() % 240, value);
  }
  words.resize(count);
  return words;
}

// The words at 0 on, then one more program word where lone asks for it.
std::string FileOf(const std::vector<uint16_t>& program, const std::vector<uint16_t>& ids,
                   uint16_t config, const std::vector<uint16_t>& eeprom,
                   std::optional<std::pair<uint16_t, uint16_t>> lone = std::nullopt) {
  std::string file;
  AppendWords(file, 0x0000, program, RecordBytes);
  if (lone) AppendWords(file, lone->first, std::vector<uint16_t>{lone->second}, RecordBytes);
  AppendWords(file, 0x2000, ids, RecordBytes);
  AppendWords(file, ConfigWordAddress, std::vector<uint16_t>{config}, RecordBytes);
  if (!eeprom.empty()) AppendWords(file, 0x2100, eeprom, RecordBytes);
  AppendEndRecord(file);
  return file;
}

}  // namespace

std::string SmallFile(const Part& part, bool protects, bool retlwBeforeLast) {
  const std::vector<uint16_t> program = {0x2805, 0x0000, 0x1683, 0x3001, 0x0085, 0x1283,
                                         0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF,
                                         0x1234, 0x1234, 0x1234, 0x1234, 0x1234, 0x1234,
                                         0x0186, 0x0A86, 0x2813, 0x0008, 0x3400, 0x0063};
  const std::vector<uint16_t> eeprom = {0x12, 0x34, 0x55, 0x55, 0x55, 0x55, 0xA0, 0x0F};
  std::optional<std::pair<uint16_t, uint16_t>> retlw;
  if (retlwBeforeLast) {
    const auto beforeLast = static_cast<uint16_t>(part.Memory(Region::ProgramMemory).cells - 2);
    retlw = {beforeLast, RetlwWord};
  }
  return FileOf(program, {0x0005, 0x000A}, ProtectedIf(protects, part, 0x3FF9), eeprom, retlw);
}

ChipContents StartChip(const Part& part, Start start, uint64_t seed) {
  switch (start) {
    case Start::Other:
      return RandomChip(part, seed);
    case Start::Blank:
      return ChipContents(part);
    case Start::Factory:
      return FactoryChip(part);
    case Start::NearBlank: {
      ChipContents chip = FactoryChip(part);
      chip.program[chip.program.size() - 2] = RetlwWord;
      chip.eeprom[0] = 0x42;
      return chip;
    }
  }
  return ChipContents(part);
}

ChipContents RandomChip(const Part& part, uint64_t seed) {
  std::mt19937_64 random(seed);
  ChipContents chip(part);
  for (uint16_t& word : chip.program) word = Below(random, BlankWord + 1u);
  for (uint16_t& word : chip.ids) word = Below(random, BlankWord + 1u);
  for (uint16_t& byte : chip.eeprom) byte = Below(random, BlankEepromByte + 1u);
  chip.config = UnprotectedConfig(part, Below(random, BlankWord + 1u));
  if (part.calibration) SetCalibration(chip, FactoryCalibrationWords);
  return chip;
}

uint16_t LockingConfig(const Part& part, uint16_t config) {
  const ConfigurationBits& bits = part.config;
  return static_cast<uint16_t>((config & ~(bits.mclrEnable | bits.oscillator)) |
                               bits.internalOscillators.front());
}

SoakFile MakeSoakFile(const Part& part, FileStyle style, uint64_t seed, bool protects) {
  std::mt19937_64 random(seed);
  const auto words = static_cast<std::size_t>(part.Memory(Region::ProgramMemory).cells);
  const uint16_t config =
      ProtectedIf(protects, part, UnprotectedConfig(part, Below(random, BlankWord + 1u)));
  switch (style) {
    case FileStyle::RandomCells:
      return {FileOf(Words(random, words, BlankWord + 1u), Words(random, 4, BlankWord + 1u), config,
                     Words(random, EepromBytes, BlankEepromByte + 1u)),
              static_cast<int32_t>(words)};
    case FileStyle::SmallProgram: {
      const std::size_t count = 8 + random() % 57;
      return {FileOf(Words(random, count, BlankWord + 1u), {}, config,
                     Words(random, random() % 9, BlankEepromByte + 1u)),
              static_cast<int32_t>(count)};
    }
    case FileStyle::ReadImage: {
      ChipContents chip = FactoryChip(part);
      const std::size_t count = 8 + random() % 57;
      for (std::size_t i = 0; i < count; ++i) chip.program[i] = Below(random, BlankWord + 1u);
      for (std::size_t i = 0; i < 4; ++i) chip.eeprom[i] = Below(random, BlankEepromByte + 1u);
      chip.config = config;
      return {ChipImageText(chip), static_cast<int32_t>(words)};
    }
    case FileStyle::LongRuns:
      return {FileOf(Runs(random, words, BlankWord), Words(random, 4, 0x10), config,
                     Runs(random, EepromBytes, BlankEepromByte)),
              static_cast<int32_t>(words)};
  }
  return {};
}

}  // namespace isp84::bench
