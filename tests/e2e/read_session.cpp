#include "e2e/read_session.h"

#include "run/run.h"
#include "testing/memory_object_file.h"

namespace isp84::testing {

SessionResult RunReadSession(MemoryFileWriter& files, Overwrite overwrite,
                             const std::optional<ChipContents>& chip, SimSettings settings) {
  MemoryObjectFile unread("");
  return RunOnCircuit(
      [&](const Platform& platform) {
        return RunProgrammer(platform,
                             {.mode = Mode::Read, .file = ReadFile, .overwrite = overwrite});
      },
      unread, files, chip, std::move(settings));
}

}  // namespace isp84::testing
