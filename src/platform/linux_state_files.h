#pragma once

#include <string>

#include "platform/state_files.h"

namespace isp84 {

// State files in a directory, made with its parents at the first write.
class LinuxStateFiles final : public StateFiles {
 public:
  explicit LinuxStateFiles(std::string directory) : directory_(std::move(directory)) {}

  std::optional<std::string> Read(const std::string& name) override;
  std::error_code Write(const std::string& name, std::string_view text) override;
  std::error_code Remove(const std::string& name) override;
  std::string PathOf(const std::string& name) const override { return directory_ + "/" + name; }

 private:
  std::string directory_;
};

// $XDG_STATE_HOME/isp84, else $HOME/.local/state/isp84 (the XDG base
// directory rules); empty when neither is set.
std::string UserStateDirectory();

}  // namespace isp84
