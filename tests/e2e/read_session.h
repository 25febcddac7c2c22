#pragma once

#include <optional>

#include "e2e/session.h"
#include "platform/file_writer.h"
#include "testing/memory_file_writer.h"

namespace isp84::testing {

// The file every read in these tests is written to.
inline constexpr const char* ReadFile = "read.hex";

// A whole run of the reader on the simulated circuit, with a chip that
// starts as `chip` (blank when absent), writing ReadFile into files.
SessionResult RunReadSession(MemoryFileWriter& files, Overwrite overwrite = Overwrite::Refuse,
                             const std::optional<ChipContents>& chip = std::nullopt,
                             SimSettings settings = {});

}  // namespace isp84::testing
