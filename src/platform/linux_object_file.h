#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/object_file.h"
#include "platform/stop_request.h"

namespace isp84 {

// The object file on the disk. The name search and every read heed the stop
// request, so that no file, however large or slow, holds a run past Ctrl-C.
class LinuxObjectFile : public ObjectFile {
 public:
  explicit LinuxObjectFile(StopRequest& stop) : stop_(stop) {}
  LinuxObjectFile(const LinuxObjectFile&) = delete;
  LinuxObjectFile& operator=(const LinuxObjectFile&) = delete;
  ~LinuxObjectFile() override;

  bool Open(const std::vector<std::string>& candidates) override;
  int OpenError() const override { return openError_; }
  bool Reopen() override;
  std::size_t Read(std::span<char> buffer) override;
  void Close() override;
  FileDate LastWriteDate() override;

 private:
  StopRequest& stop_;
  std::string path_;  // as found, kept for every reopen
  // The file as first opened: its device, inode, size and date.
  struct stat opened_ {};
  int fd_ = -1;
  int openError_ = 0;
};

}  // namespace isp84
