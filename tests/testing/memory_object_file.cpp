#include "testing/memory_object_file.h"

namespace isp84::testing {

bool MemoryObjectFile::Open(const std::vector<std::string>& candidates) {
  candidates_ = candidates;
  if (missing_) return false;
  return TextObjectFile::Open(candidates);
}

bool MemoryObjectFile::Reopen() {
  open_ = true;
  ++opens_;
  return TextObjectFile::Reopen();
}

}  // namespace isp84::testing
