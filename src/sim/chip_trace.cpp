#include "sim/chip_trace.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "sim/sim_clock.h"

namespace isp84 {

std::unique_ptr<ChipTrace> ChipTrace::Open(const std::string& path, std::string& error) {
  std::unique_ptr<ChipTrace> trace(new ChipTrace(path));
  if (!trace->out_) {
    error = "cannot create trace file " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  return trace;
}

void ChipTrace::Line(int64_t nanoseconds, const char* format, va_list values) {
  char text[160];
  const int prefix = std::snprintf(text, sizeof text, "%5" PRId64 ".%06" PRId64 " ms  ",
                                   nanoseconds / NanosecondsPerMillisecond,
                                   nanoseconds % NanosecondsPerMillisecond);
  std::vsnprintf(text + prefix, sizeof text - static_cast<std::size_t>(prefix), format, values);
  out_ << text << '\n';
}

void ChipTrace::Print(int64_t nanoseconds, const char* format, ...) {
  va_list values;
  va_start(values, format);
  Line(nanoseconds, format, values);
  va_end(values);
}

bool ChipTrace::Close(std::string& error) {
  out_.close();
  if (!out_) {
    error = "cannot write trace file " + path_;
    return false;
  }
  return true;
}

}  // namespace isp84
