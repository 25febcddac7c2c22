#pragma once

#include <string>

#include "chip/part.h"
#include "hexfile/hex_writer.h"

namespace isp84::testing {

// The PIC16F84A and a part of each newer family: one rewrites a word, one
// programs only after an erase, one writes rows.
inline const Part* const Families[] = {&Pic16f84a, &Pic16f628a, &Pic16f877a};

// Three program words, an ID, the configuration word and two EE bytes.
inline std::string SmallFile(const Part& part) {
  std::string text;
  const uint16_t program[] = {0x1683, 0x0186, 0x2800};
  AppendWords(text, 0, program, 16);
  const uint16_t id[] = {0x0001};
  AppendWords(text, ConfigurationSpace, id, 16);
  const uint16_t config[] = {static_cast<uint16_t>(part.config.implemented & ~0x000E)};
  AppendWords(text, ConfigWordAddress, config, 16);
  const uint16_t eeprom[] = {0x05, 0x07};
  AppendWords(text, static_cast<uint16_t>(part.Memory(Region::EepromData).first), eeprom, 16);
  AppendEndRecord(text);
  return text;
}

}  // namespace isp84::testing
