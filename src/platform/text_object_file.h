#pragma once

#include <string>
#include <utility>

#include "platform/object_file.h"

namespace isp84 {

// Object file text held in memory: it opens under any name, and every open
// reads it again from its start.
class TextObjectFile : public ObjectFile {
 public:
  explicit TextObjectFile(std::string text, FileDate date = {})
      : text_(std::move(text)), date_(date) {}

  bool Open(const std::vector<std::string>& candidates) override;
  bool Reopen() override {
    position_ = 0;
    return true;
  }
  std::size_t Read(std::span<char> buffer) override;
  void Close() override {}
  FileDate LastWriteDate() override { return date_; }

 private:
  std::string text_;
  FileDate date_;
  std::size_t position_ = 0;
};

}  // namespace isp84
