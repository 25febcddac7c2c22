#include "testing/chip_holds_file.h"

#include <functional>

#include "hexfile/record_decoder.h"

namespace isp84::testing {
namespace {

// Each word of the file that names a cell of the part, with the value a
// whole programming run leaves there.
void ForEachCellOfFile(const Part& part, std::string_view file,
                       const std::function<void(ChipCell, int32_t address, int32_t)>& take) {
  RecordDecoder decoder;
  while (!file.empty()) {
    const std::size_t end = file.find('\n');
    const std::string_view line = file.substr(0, end);
    file.remove_prefix(end == std::string_view::npos ? file.size() : end + 1);
    const Record record = decoder.Decode(line);
    if (record.kind != Record::Kind::Data) continue;
    for (int16_t i = 1; i <= record.wordCount; ++i) {
      const int64_t wide = record.byteAddress / 2 + i - 1;
      if (wide > INT32_MAX) break;
      const auto address = static_cast<int32_t>(wide);
      const std::optional<ChipCell> cell = ChipCellAt(part, address);
      if (!cell) continue;
      int32_t wanted = RecordDecoder::WordAt(line, i);
      if (cell->region == Region::ConfigWord) {
        const bool protect = part.Protected(static_cast<uint16_t>(wanted));
        wanted = protect ? wanted & ~part.config.protection : wanted | part.config.protection;
      }
      take(*cell, address, wanted);
    }
  }
}

}  // namespace

bool ChipHoldsFile(const ChipContents& chip, std::string_view file) {
  const Part& part = *chip.part;
  bool holds = true;
  ForEachCellOfFile(part, file, [&](ChipCell cell, int32_t address, int32_t wanted) {
    const int32_t mask = part.ReadMask(address);
    if ((CellValue(chip, cell) & mask) != (wanted & mask)) holds = false;
  });
  return holds;
}

ChipContents ChipWithFile(ChipContents chip, std::string_view file) {
  ForEachCellOfFile(*chip.part, file, [&](ChipCell cell, int32_t, int32_t wanted) {
    SetCell(chip, cell, static_cast<uint16_t>(wanted));
  });
  return chip;
}

}  // namespace isp84::testing
