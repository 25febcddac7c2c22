#include "fuzz/sim_run_entry.h"

#include <set>
#include <string>

#include "fuzz/fuzz_finding.h"
#include "fuzz/object_file_walk.h"
#include "hexfile/chip_image.h"
#include "platform/text_object_file.h"
#include "run/run.h"
#include "sim/sim_session.h"
#include "testing/discarding_console.h"
#include "testing/memory_file_writer.h"

namespace isp84::fuzz {
namespace {

// The word addresses the file gives data for.
std::set<int64_t> NamedAddresses(std::string_view bytes) {
  TextObjectFile file{std::string(bytes)};
  file.Open({"FUZZ.HEX"});
  ObjectFileReader reader(file);
  std::set<int64_t> addresses;
  for (const DataWord& word : WalkObjectFile(reader).words) addresses.insert(word.wordAddress);
  return addresses;
}

}  // namespace

void FuzzSimulatedRun(std::string_view bytes) {
  std::string error;
  const auto session = SimSession::Create({}, error);
  Require(session != nullptr, "a blank simulated chip can be made: " + error);
  testing::DiscardingConsole console;
  TextObjectFile file{std::string(bytes)};
  testing::MemoryFileWriter files;
  const int exitCode = RunProgrammer(
      {session->port(), session->clock(), session->stop(), console, file, files}, {.file = "FUZZ"});
  Require(exitCode == 0 || exitCode == 1, "a run on memory alone ends with 0 or 1");

  const ChipContents chip = session->contents();
  const ChipContents blank;
  const std::set<int64_t> named = NamedAddresses(bytes);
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
