#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace isp84 {

// Small files a run keeps for the next one, by name, in the user's state
// directory: what must outlive a run that is cut.
class StateFiles {
 public:
  virtual ~StateFiles() = default;
  // The file's text; empty when there is none or it cannot be read.
  virtual std::optional<std::string> Read(const std::string& name) = 0;
  // Puts the whole text in place, on the disk before it returns: a cut
  // leaves the old file or the new one, never part of either.
  virtual std::error_code Write(const std::string& name, std::string_view text) = 0;
  virtual std::error_code Remove(const std::string& name) = 0;
  // Where the file is, as the user is told.
  virtual std::string PathOf(const std::string& name) const = 0;
};

}  // namespace isp84
