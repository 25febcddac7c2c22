#include "testing/chip_holds_file.h"

#include <functional>

#include "hexfile/record_decoder.h"

namespace isp84::testing {
namespace {

// Each word that names a cell of the part, with the value a whole
// programming run leaves there.
void ForEachCell(const Part& part, std::span<const FileWord> words,
                 const std::function<void(ChipCell, int32_t address, int32_t value)>& take) {
  for (const FileWord& word : words) {
    if (word.wordAddress < 0 || word.wordAddress > INT32_MAX) continue;
    const auto address = static_cast<int32_t>(word.wordAddress);
    const std::optional<ChipCell> cell = ChipCellAt(part, address);
    if (!cell) continue;
    int32_t wanted = word.value;
    if (cell->region == Region::ConfigWord) {
      const bool protect = part.Protected(static_cast<uint16_t>(wanted));
      wanted = protect ? wanted & ~part.config.protection : wanted | part.config.protection;
    }
    take(*cell, address, wanted);
  }
}

}  // namespace

std::vector<FileWord> FileWords(std::string_view file) {
  std::vector<FileWord> words;
  RecordDecoder decoder;
  while (!file.empty()) {
    const std::size_t end = file.find('\n');
    std::string_view line = file.substr(0, end);
    file.remove_prefix(end == std::string_view::npos ? file.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const Record record = decoder.Decode(line);
    if (record.kind != Record::Kind::Data) continue;
    for (int16_t i = 1; i <= record.wordCount; ++i) {
      words.push_back({record.byteAddress / 2 + i - 1, RecordDecoder::WordAt(line, i)});
    }
  }
  return words;
}

bool ChipHoldsWords(const ChipContents& chip, std::span<const FileWord> words) {
  const Part& part = *chip.part;
  // A run keeps the chip's calibration over the file's.
  const std::optional<FactoryCalibration>& calibration = part.calibration;
  bool holds = true;
  ForEachCell(part, words, [&](ChipCell cell, int32_t address, int32_t wanted) {
    if (calibration && address == calibration->osccalAddress) return;
    int32_t mask = part.ReadMask(address);
    if (calibration && address == ConfigWordAddress) mask &= ~calibration->configBits;
    if ((CellValue(chip, cell) & mask) != (wanted & mask)) holds = false;
  });
  return holds;
}

bool ChipHoldsFile(const ChipContents& chip, std::string_view file) {
  return ChipHoldsWords(chip, FileWords(file));
}

ChipContents ChipWithFile(ChipContents chip, std::string_view file) {
  ForEachCell(*chip.part, FileWords(file), [&](ChipCell cell, int32_t, int32_t wanted) {
    SetCell(chip, cell, static_cast<uint16_t>(wanted));
  });
  return chip;
}

}  // namespace isp84::testing
