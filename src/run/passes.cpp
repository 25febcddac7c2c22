#include "run/passes.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "hexfile/record_decoder.h"
#include "run/read_chip.h"
#include "run/run_outcome.h"
#include "text/format.h"

namespace isp84 {
namespace {

constexpr int32_t MostFailuresBeforeStop = 4;
// The verify pass reads every line.
constexpr int32_t NoStop = INT32_MAX;

// Reads the file from its first line, handing every data word to the word
// operation; stops before a line once stopAfter failures are passed.
template <typename WordOperation>
int32_t RunPass(ObjectFileReader& reader, const WordOperation& operation, int32_t stopAfter) {
  reader.Reopen();
  RecordDecoder decoder;
  // Counted wide: a count that wrapped could report a failing chip as good.
  int32_t errors = 0;
  while (!reader.AtEnd() && errors <= stopAfter) {
    const std::string line = reader.ReadLine();
    const Record record = decoder.Decode(line);
    if (record.kind != Record::Kind::Data) continue;
    int64_t wordAddress = record.byteAddress / 2;
    for (int16_t i = 1; i <= record.wordCount; ++i) {
      // A record can run past the 32-bit range; every address there is
      // outside the chip alike.
      const auto address = static_cast<int32_t>(std::min<int64_t>(wordAddress, INT32_MAX));
      if (!operation(address, RecordDecoder::WordAt(line, i))) ++errors;
      ++wordAddress;
    }
  }
  return errors;
}

std::string ErrorsText(int32_t errors) {
  if (errors == 0) return "No errors";
  if (errors == 1) return "1 error";
  return std::to_string(errors) + " errors";
}

}  // namespace

void CheckProtection(DeviceCommands& device, Console& console, const Part& part,
                     const ChipIdentity& chip) {
  if (!part.Protected(chip.configWord)) {
    device.EnterProgramMode();
    return;
  }
  console.Write("Code protected part, bulk erasing.");
  device.EraseProtectedDevice(part);
  console.EndLine();
}

int32_t ProgrammingPass(ObjectFileReader& reader, WordProgrammer& words, Console& console) {
  const int32_t errors = RunPass(
      reader, [&words](int32_t address, int32_t data) { return words.ProgramWord(address, data); },
      MostFailuresBeforeStop);
  console.RestartLine();
  console.Write("Programming done:   " + ErrorsText(errors));
  // Whatever is left in the file, even an end record alone, was not reached.
  const bool aborted = !reader.AtEnd();
  if (aborted) console.Write(" - ABORTED");
  console.EndLine();
  if (aborted && errors == words.BlankFailures()) {
    console.WriteLine("Every failed word read 3FFF: the chip may be missing, unpowered or");
    console.WriteLine("without Vpp. Try isp84 --check.");
  }
  return errors;
}

bool ProtectAsAsked(DeviceCommands& device, Console& console, const Part& part,
                    int32_t configWord) {
  device.ProtectDevice(part, configWord);
  const int32_t mask = part.ReadMask(ConfigWordAddress);
  const int32_t wanted = configWord & ~part.config.protectionLoad & mask;
  device.EnterProgramMode();
  for (int read = 0; read < 2; ++read) {
    const int32_t seen = device.ReadConfigWord() & mask;
    if (seen != wanted) {
      device.LeaveRunning();
      console.WriteLine("Code protection failed: Config Word reads " + HexWordText(seen) +
                        ", not " + HexWordText(wanted) + ".");
      return false;
    }
  }
  device.LeaveRunning();
  return true;
}

int VerifyPass(ObjectFileReader& reader, WordProgrammer& words, DeviceCommands& device,
               const Part& part, Console& console) {
  console.Write("Verifying...");
  const std::optional<ChipReading> reading = ReadChip(device, part, [](Region, int32_t) {});
  if (!reading) {
    console.RestartLine();
    console.WriteLine("Verify done:        the chip never read the same twice");
    console.WriteLine("The link is not reliable: try isp84 --check.");
    return Failure;
  }
  const ChipContents& chip = reading->chip;
  const int32_t errors = RunPass(
      reader,
      [&](int32_t address, int32_t data) {
        const std::optional<ChipCell> cell = ChipCellAt(part, address);
        return words.VerifyWord(address, data, cell ? CellValue(chip, *cell) : 0);
      },
      NoStop);
  console.RestartLine();
  console.WriteLine("Verify done:        " + ErrorsText(errors));
  return errors == 0 ? Success : Failure;
}

}  // namespace isp84
