#pragma once

#include <map>
#include <string>

#include "platform/state_files.h"

namespace isp84::testing {

// State files held in memory, by name.
class MemoryStateFiles final : public StateFiles {
 public:
  std::optional<std::string> Read(const std::string& name) override {
    const auto file = files.find(name);
    if (file == files.end()) return std::nullopt;
    return file->second;
  }
  std::error_code Write(const std::string& name, std::string_view text) override {
    if (failure) return failure;
    files[name] = std::string(text);
    return {};
  }
  std::error_code Remove(const std::string& name) override {
    files.erase(name);
    return {};
  }
  std::string PathOf(const std::string& name) const override { return "state/" + name; }

  std::map<std::string, std::string> files;
  std::error_code failure;  // when set, every write fails with it
};

}  // namespace isp84::testing
