#include "noisy_session.h"

#include <string>

#include "full_chip_file.h"
#include "platform/text_object_file.h"
#include "testing/chip_holds_file.h"
#include "testing/memory_file_writer.h"
#include "testing/memory_state_files.h"
#include "testing/sim_run.h"

namespace isp84::bench {
namespace {

constexpr const char* ReadFile = "read.hex";

// Blank but for a factory calibration, which an erase keeps.
bool EveryCellBlank(const ChipContents& chip, const ChipContents& start) {
  return chip == BlankLike(start);
}

// The calibration as the session found it, on the chip or put back from the
// state file by an erase without faults, which resumes a cut run first.
bool CalibrationKept(const ChipContents& start, const ChipContents& end,
                     testing::MemoryStateFiles& state) {
  const Part& part = *start.part;
  if (!part.calibration || CalibrationIn(end) == CalibrationIn(start)) return true;
  if (state.files.empty()) return false;
  const testing::SimRunOutcome next =
      testing::RunSimulated({.chip = end, .state = &state},
                            Request{.mode = Mode::Erase, .file = std::nullopt, .part = &part});
  return CalibrationIn(next.chip) == CalibrationIn(start);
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
  settings.noise = c.noise;
  settings.placedFaults = c.placed;
  settings.vddSwitch = c.vddSwitch;
  settings.faults = c.faults;
  TextObjectFile objectFile(c.file);
  testing::MemoryFileWriter files;
  testing::MemoryStateFiles state;
  const ChipContents start = c.chip.value_or(ChipContents(*c.part));
  const bool named = c.mode == Mode::Program || c.mode == Mode::Verify || c.mode == Mode::Read;
  const Request request{
      .mode = c.mode,
      .file = named ? std::optional<std::string>(c.mode == Mode::Read ? ReadFile : "chip")
                    : std::nullopt,
      .part = c.part,
      .vddSwitch = c.vddSwitch};
  const testing::SimRunOutcome run = testing::RunSimulated({.settings = settings,
                                                            .chip = start,
                                                            .objectFile = &objectFile,
                                                            .files = &files,
                                                            .state = &state},
                                                           request);
  SessionOutcome outcome;
  outcome.exitCode = run.exitCode;
  // A residual VDD that keeps the chip from its power-on reset counts as a fault.
  outcome.faults = run.noiseFaults + (c.faults.residualVdd >= c.part->silicon.powerOnResetVolts);
  outcome.promiseKept = c.mode == Mode::Read    ? FileHoldsChip(files, run.chip)
                        : c.mode == Mode::Erase ? EveryCellBlank(run.chip, start)
                                                : testing::ChipHoldsFile(run.chip, c.file);
  outcome.calibrationKept = CalibrationKept(start, run.chip, state);
  outcome.events = run.events;
  outcome.eventsAtVppRises = run.eventsAtVppRises;
  return outcome;
}

NoisySessionOutcome RunNoisySession(const Part& part, const NoiseRates& noise,
                                    const std::optional<std::string>& file) {
  const SessionOutcome outcome =
      RunSessionCase({.part = &part, .file = file.value_or(FullChipFile(part)), .noise = noise});
  return {outcome.exitCode, outcome.faults, outcome.promiseKept};
}

}  // namespace isp84::bench
