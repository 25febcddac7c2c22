#include "testing/memory_object_file.h"

#include <algorithm>

namespace isp84::testing {

bool MemoryObjectFile::Open(const std::vector<std::string>& candidates) {
  candidates_ = candidates;
  if (missing_) return false;
  Reopen();
  return true;
}

void MemoryObjectFile::Reopen() {
  position_ = 0;
  open_ = true;
  ++opens_;
}

std::size_t MemoryObjectFile::Read(std::span<char> buffer) {
  const std::size_t count = std::min(buffer.size(), contents_.size() - position_);
  std::copy_n(contents_.begin() + static_cast<std::ptrdiff_t>(position_), count, buffer.begin());
  position_ += count;
  return count;
}

}  // namespace isp84::testing
