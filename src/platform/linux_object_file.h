#pragma once

#include <string>

#include "platform/object_file.h"

namespace isp84 {

class LinuxObjectFile : public ObjectFile {
 public:
  LinuxObjectFile() = default;
  LinuxObjectFile(const LinuxObjectFile&) = delete;
  LinuxObjectFile& operator=(const LinuxObjectFile&) = delete;
  ~LinuxObjectFile() override;

  bool Open(const std::vector<std::string>& candidates) override;
  void Reopen() override;
  std::size_t Read(std::span<char> buffer) override;
  void Close() override;
  FileDate LastWriteDate() override;

 private:
  std::string path_;  // as found, kept for every reopen
  int fd_ = -1;
};

}  // namespace isp84
