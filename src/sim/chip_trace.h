#pragma once

#include <cstdarg>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace isp84 {

// The trace file: one line per chip event with its simulated time. Buffered,
// so that tracing a whole chip costs little.
class ChipTrace {
 public:
  // Null, with the reason in error, when the file cannot be created.
  static std::unique_ptr<ChipTrace> Open(const std::string& path, std::string& error);

  void Line(int64_t nanoseconds, const char* format, va_list values);
  void Print(int64_t nanoseconds, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // Flushes the file; false, with the reason in error, when a write failed.
  bool Close(std::string& error);

 private:
  ChipTrace(const std::string& path) : path_(path), out_(path, std::ios::binary) {}

  std::string path_;
  std::ofstream out_;
};

}  // namespace isp84
