#pragma once

#include <string>
#include <vector>

#include "platform/text_object_file.h"

namespace isp84::testing {

// The in-memory object file, told whether it is missing, and keeping count
// of its opens so tests can see the passes reread it.
class MemoryObjectFile : public TextObjectFile {
 public:
  using TextObjectFile::TextObjectFile;

  bool Open(const std::vector<std::string>& candidates) override;
  bool Reopen() override;
  void Close() override { open_ = false; }

  void SetMissing() { missing_ = true; }
  bool isOpen() const { return open_; }
  int opens() const { return opens_; }
  const std::vector<std::string>& candidates() const { return candidates_; }

 private:
  bool missing_ = false;
  bool open_ = false;
  int opens_ = 0;
  std::vector<std::string> candidates_;
};

}  // namespace isp84::testing
