#include "noisy_session.h"

#include <string>

#include "full_chip_file.h"
#include "platform/text_object_file.h"
#include "run/run.h"
#include "sim/chip_map.h"
#include "sim/sim_session.h"
#include "testing/chip_holds_file.h"
#include "testing/discarding_console.h"
#include "testing/memory_file_writer.h"
#include "testing/memory_state_files.h"

namespace isp84::bench {
namespace {

constexpr const char* ReadFile = "read.hex";

// But for a factory calibration, which an erase keeps.
bool EveryCellBlank(const ChipContents& chip) {
  ChipContents blank(*chip.part);
  if (const std::optional<FactoryCalibration>& calibration = chip.part->calibration) {
    const auto osccal = static_cast<std::size_t>(calibration->osccalAddress);
    blank.program[osccal] = chip.program[osccal];
    blank.config = static_cast<uint16_t>((blank.config & ~calibration->configBits) |
                                         (chip.config & calibration->configBits));
  }
  return chip == blank;
}

bool FileHoldsChip(const testing::MemoryFileWriter& files, const ChipContents& chip) {
  const auto written = files.files.find(ReadFile);
  if (written == files.files.end()) return false;
  std::string error;
  const std::optional<ChipContents> image = ParseChipImage(*chip.part, written->second, error);
  return image && *image == chip;
}

}  // namespace

SessionOutcome RunSessionCase(const SessionCase& c) {
  SimSettings settings;
  settings.socket = c.part;
  settings.noise = c.noise;
  settings.placedFaults = c.placed;
  std::string error;
  const auto session = SimSession::Create(settings, c.chip.value_or(FactoryChip(*c.part)), error);
  testing::DiscardingConsole console;
  TextObjectFile objectFile(c.file);
  testing::MemoryFileWriter files;
  testing::MemoryStateFiles saved;
  const Platform platform{
      session->port(), session->clock(), session->stop(), console, objectFile, files, saved};
  const bool named = c.mode == Mode::Program || c.mode == Mode::Verify || c.mode == Mode::Read;
  const Request request{
      .mode = c.mode,
      .file = named ? std::optional<std::string>(c.mode == Mode::Read ? ReadFile : "chip")
                    : std::nullopt,
      .part = c.part};
  SessionOutcome outcome;
  outcome.exitCode = RunProgrammer(platform, request);
  // Power goes as the run ends: a cycle cut short is lost, as on the bench.
  session->Finish(error);
  const ChipContents chip = session->contents();
  outcome.faults = session->noiseFaults();
  outcome.promiseKept = c.mode == Mode::Read    ? FileHoldsChip(files, chip)
                        : c.mode == Mode::Erase ? EveryCellBlank(chip)
                                                : testing::ChipHoldsFile(chip, c.file);
  outcome.events = session->events();
  outcome.eventsAtVppRises = session->eventsAtVppRises();
  return outcome;
}

NoisySessionOutcome RunNoisySession(const Part& part, const NoiseRates& noise) {
  const SessionOutcome outcome =
      RunSessionCase({.part = &part, .file = FullChipFile(part), .noise = noise});
  return {outcome.exitCode, outcome.faults, outcome.promiseKept};
}

}  // namespace isp84::bench
