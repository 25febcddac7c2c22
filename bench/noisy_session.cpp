#include "noisy_session.h"

#include <string>

#include "chip_holds_file.h"
#include "full_chip_file.h"
#include "platform/text_object_file.h"
#include "run/run.h"
#include "sim/sim_session.h"
#include "testing/discarding_console.h"
#include "testing/memory_file_writer.h"

namespace isp84::bench {

NoisySessionOutcome RunNoisySession(const Part& part, const NoiseRates& noise) {
  const std::string file = FullChipFile(part);
  SimSettings settings;
  settings.socket = &part;
  settings.noise = noise;
  std::string error;
  const auto session = SimSession::Create(settings, error);
  testing::DiscardingConsole console;
  TextObjectFile objectFile(file);
  testing::MemoryFileWriter files;
  const Platform platform{session->port(), session->clock(), session->stop(),
                          console,         objectFile,       files};
  const int exitCode = RunProgrammer(platform, {.file = "chip", .part = &part});
  // Power goes as the run ends: a cycle cut short is lost, as on the bench.
  session->Finish(error);
  return {exitCode, session->noiseFaults(), ChipHoldsFile(session->contents(), file)};
}

}  // namespace isp84::bench
