#include "full_chip_file.h"

#include <cstdint>
#include <vector>

#include "hexfile/hex_writer.h"

namespace isp84::bench {
namespace {

constexpr std::size_t RecordBytes = 16;

}  // namespace

std::string FullChipFile(const Part& part) {
  std::vector<uint16_t> program(static_cast<std::size_t>(part.Memory(Region::ProgramMemory).cells));
  for (std::size_t i = 0; i < program.size(); ++i)
    program[i] = static_cast<uint16_t>(i * 7 & 0x3FFF);
  std::vector<uint16_t> eeprom(static_cast<std::size_t>(part.Memory(Region::EepromData).cells));
  for (std::size_t i = 0; i < eeprom.size(); ++i)
    eeprom[i] = static_cast<uint16_t>((0x2100 + i) & 0xFF);
  const std::vector<uint16_t> ids = {0x1, 0x2, 0xA, 0xF};
  const std::vector<uint16_t> config = {0x3FF9};

  std::string file;
  AppendWords(file, 0x0000, program, RecordBytes);
  AppendWords(file, 0x2000, ids, RecordBytes);
  AppendWords(file, 0x2007, config, RecordBytes);
  AppendWords(file, 0x2100, eeprom, RecordBytes);
  AppendEndRecord(file);
  return file;
}

}  // namespace isp84::bench
