#pragma once

#include <map>
#include <optional>
#include <string>
#include <system_error>

#include "e2e/session.h"
#include "platform/file_writer.h"

namespace isp84::testing {

// Files held in memory. A write either fails and leaves every file as it
// was, or puts the whole text in place, as the real writer does.
class MemoryFileWriter : public FileWriter {
 public:
  bool Exists(const std::string& path) override { return files.contains(path); }
  std::error_code Write(const std::string& path, std::string_view text,
                        Overwrite overwrite) override;

  std::map<std::string, std::string> files;
  std::error_code failure;  // when set, every write fails with it
};

// The file every read in these tests is written to.
inline constexpr const char* ReadFile = "read.hex";

// A whole run of the reader on the simulated circuit, with a chip that
// starts as `chip` (blank when absent), writing ReadFile into files.
SessionResult RunReadSession(MemoryFileWriter& files, Overwrite overwrite = Overwrite::Refuse,
                             const std::optional<ChipContents>& chip = std::nullopt,
                             SimSettings settings = {});

}  // namespace isp84::testing
