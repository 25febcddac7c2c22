#pragma once

#include <string>

#include "platform/object_file.h"

namespace isp84::testing {

// An object file held in memory. It opens under any name unless told it is
// missing, and counts its opens so tests can see the passes reread it.
class MemoryObjectFile : public ObjectFile {
 public:
  explicit MemoryObjectFile(std::string contents, FileDate date = {})
      : contents_(std::move(contents)), date_(date) {}

  bool Open(const std::vector<std::string>& candidates) override;
  void Reopen() override;
  std::size_t Read(std::span<char> buffer) override;
  void Close() override { open_ = false; }
  FileDate LastWriteDate() override { return date_; }

  void SetMissing() { missing_ = true; }
  bool isOpen() const { return open_; }
  int opens() const { return opens_; }
  const std::vector<std::string>& candidates() const { return candidates_; }

 private:
  std::string contents_;
  FileDate date_;
  std::size_t position_ = 0;
  bool missing_ = false;
  bool open_ = false;
  int opens_ = 0;
  std::vector<std::string> candidates_;
};

}  // namespace isp84::testing
