#include "e2e/read_session.h"

#include "run/chip_reader.h"

namespace isp84::testing {

std::error_code MemoryFileWriter::Write(const std::string& path, std::string_view text,
                                        Overwrite overwrite) {
  if (failure) return failure;
  if (overwrite == Overwrite::Refuse && Exists(path)) {
    return std::make_error_code(std::errc::file_exists);
  }
  files[path] = text;
  return {};
}

SessionResult RunReadSession(MemoryFileWriter& files, Overwrite overwrite,
                             const std::optional<ChipContents>& chip, SimSettings settings) {
  return RunOnCircuit(
      [&](Port& port, Clock& clock, Console& console) {
        return RunChipReader({port, clock, console, files}, ReadFile, overwrite);
      },
      chip, std::move(settings));
}

}  // namespace isp84::testing
