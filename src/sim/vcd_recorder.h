#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace isp84 {

// The programmer circuit's port lines as a Value Change Dump in simulated
// time, for waveform viewers. The data register's six lines change when the
// PC writes them; the status lines (oscillator, data line) as the PC's reads
// see them, so between reads they hold the last level read. Buffered.
class VcdRecorder {
 public:
  // Null, with the reason in error, when the file cannot be created.
  static std::unique_ptr<VcdRecorder> Open(const std::string& path, std::string& error);

  void DataWritten(int64_t nanoseconds, uint8_t data);
  void StatusRead(int64_t nanoseconds, uint8_t status);
  // Marks the end of the session and flushes the file; false, with the
  // reason in error, when a write failed.
  bool Close(int64_t nanoseconds, std::string& error);

 private:
  explicit VcdRecorder(const std::string& path);
  void WriteHeader();
  // Writes the lines of one register whose bits are set in changed.
  void WriteChanges(int64_t nanoseconds, bool inStatus, uint8_t value, uint8_t changed);
  void WriteTime(int64_t nanoseconds);

  std::string path_;
  std::ofstream out_;
  uint8_t data_ = 0;  // as the circuit starts
  uint8_t status_ = 0;
  bool statusSeen_ = false;  // until the first read the status lines are unknown
  int64_t written_ = 0;      // the time of the last change written
};

}  // namespace isp84
