#include "chip_holds_file.h"

#include "hexfile/record_decoder.h"

namespace isp84::bench {

bool ChipHoldsFile(const ChipContents& chip, std::string_view file) {
  const Part& part = *chip.part;
  RecordDecoder decoder;
  while (!file.empty()) {
    const std::size_t end = file.find('\n');
    const std::string_view line = file.substr(0, end);
    file.remove_prefix(end == std::string_view::npos ? file.size() : end + 1);
    const Record record = decoder.Decode(line);
    if (record.kind != Record::Kind::Data) continue;
    for (int16_t i = 1; i <= record.wordCount; ++i) {
      const auto address = static_cast<int32_t>(record.byteAddress / 2 + i - 1);
      const std::optional<ChipCell> cell = ChipCellAt(part, address);
      if (!cell) continue;
      int32_t wanted = RecordDecoder::WordAt(line, i);
      if (cell->region == Region::ConfigWord) wanted |= part.config.protection;
      const int32_t mask = part.ReadMask(address);
      if ((CellValue(chip, *cell) & mask) != (wanted & mask)) return false;
    }
  }
  return true;
}

}  // namespace isp84::bench
