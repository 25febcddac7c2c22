#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace isp84 {

enum class Overwrite { Refuse, Allow };

// The files a run writes, each whole or not at all: a run that fails part
// way, or a write that fails, leaves no half-written file behind.
class FileWriter {
 public:
  virtual ~FileWriter() = default;
  // True when something, even a dangling link, already has the name.
  virtual bool Exists(const std::string& path) = 0;
  // True when nothing or a regular file has the name: a device, a FIFO, a
  // directory or a link (even to a regular file) is never replaced.
  virtual bool Replaceable(const std::string& path) = 0;
  // Puts text at path in one step. With Overwrite::Refuse whatever has the
  // name stays as it is and the result is std::errc::file_exists, even when
  // it appeared after Exists was asked; with Overwrite::Allow, whatever is not
  // Replaceable stays and the result is std::errc::not_supported, even when
  // it appeared after Replaceable was asked. An error, not a message: the run
  // words its own lines and tells a refusal from a failed write.
  virtual std::error_code Write(const std::string& path, std::string_view text,
                                Overwrite overwrite) = 0;
};

}  // namespace isp84
