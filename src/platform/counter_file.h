#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "platform/serial_counter.h"

namespace isp84 {

// The counter as a file holding the next number in decimal and a line end.
// Taking it locks the file (flock, waiting for another run that holds it);
// advancing it writes a temporary file beside it, flushed to the disk and
// renamed over it, and flushes the directory, so that a crash or a full disk
// at any point leaves the old number or the new one, whole.
class CounterFile : public SerialCounter {
 public:
  explicit CounterFile(std::string path) : path_(std::move(path)) {}
  ~CounterFile() override { Release(); }
  CounterFile(const CounterFile&) = delete;
  CounterFile& operator=(const CounterFile&) = delete;

  int Take(uint64_t& number) override;
  int Advance() override;
  void Release() override;

 private:
  // Locks the file that the path names now: a run that replaced it while
  // this one waited has left the lock on a file no longer there.
  int Lock();

  std::string path_;
  int fd_ = -1;
  uint64_t number_ = 0;
  mode_t mode_ = 0;
};

}  // namespace isp84
