#pragma once

#include "platform/file_writer.h"

namespace isp84 {

// Writes a temporary file beside the target, flushes it to the disk, then
// renames it over the target, so the name holds the old file or the whole
// new one whatever happens. Only a regular file is replaced.
class LinuxFileWriter : public FileWriter {
 public:
  bool Exists(const std::string& path) override;
  bool Replaceable(const std::string& path) override;
  std::error_code Write(const std::string& path, std::string_view text,
                        Overwrite overwrite) override;
};

}  // namespace isp84
