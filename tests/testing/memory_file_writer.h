#pragma once

#include <map>
#include <set>
#include <string>
#include <system_error>

#include "platform/file_writer.h"

namespace isp84::testing {

// Files held in memory. A write either fails and leaves every file as it
// was, or puts the whole text in place, as the real writer does.
class MemoryFileWriter : public FileWriter {
 public:
  bool Exists(const std::string& path) override {
    return files.contains(path) || others.contains(path);
  }
  bool Replaceable(const std::string& path) override { return !others.contains(path); }
  std::error_code Write(const std::string& path, std::string_view text,
                        Overwrite overwrite) override;

  std::map<std::string, std::string> files;
  std::set<std::string> others;  // names that something other than a regular file has
  std::error_code failure;       // when set, every write fails with it
};

}  // namespace isp84::testing
