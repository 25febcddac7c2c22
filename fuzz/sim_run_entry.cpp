#include "fuzz/sim_run_entry.h"

#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_finding.h"
#include "fuzz/object_file_walk.h"
#include "hexfile/chip_image.h"
#include "platform/text_object_file.h"
#include "run/run.h"
#include "sim/sim_session.h"
#include "testing/chip_holds_file.h"
#include "testing/discarding_console.h"
#include "testing/memory_file_writer.h"
#include "testing/memory_state_files.h"

namespace isp84::fuzz {
namespace {

// The data words of the file, as the passes read them.
std::vector<DataWord> WordsOf(std::string_view bytes) {
  TextObjectFile file{std::string(bytes)};
  file.Open({"FUZZ.HEX"});
  ObjectFileReader reader(file);
  return WalkObjectFile(reader).words;
}

}  // namespace

void FuzzSimulatedRun(std::string_view bytes) {
  std::string error;
  const auto session = SimSession::Create({}, error);
  Require(session != nullptr, "a blank simulated chip can be made: " + error);
  testing::DiscardingConsole console;
  TextObjectFile file{std::string(bytes)};
  testing::MemoryFileWriter files;
  testing::MemoryStateFiles saved;
  const int exitCode = RunProgrammer(
      {session->port(), session->clock(), session->stop(), console, file, files, saved},
      {.file = "FUZZ"});
  Require(exitCode == 0 || exitCode == 1, "a run on memory alone ends with 0 or 1");

  const ChipContents chip = session->contents();
  const std::vector<DataWord> words = WordsOf(bytes);
  Require(exitCode != 0 || testing::ChipHoldsWords(chip, words),
          "exit 0 only when the chip holds the file");
  const ChipContents blank;
  std::set<int64_t> named;
  for (const DataWord& word : words) named.insert(word.wordAddress);
  for (const MemoryRegion& memory : chip.part->memories) {
    for (int32_t address = memory.first; address <= memory.last(); ++address) {
      if (named.contains(address)) continue;
      const ChipCell cell = *ChipCellAt(*chip.part, address);
      Require(CellValue(chip, cell) == CellValue(blank, cell),
              "a cell the file does not name stays blank: " + std::to_string(address));
    }
  }
}

}  // namespace isp84::fuzz
