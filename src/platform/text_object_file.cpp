#include "platform/text_object_file.h"

namespace isp84 {

bool TextObjectFile::Open(const std::vector<std::string>&) {
  return Reopen();
}

std::size_t TextObjectFile::Read(std::span<char> buffer) {
  const std::size_t count = text_.copy(buffer.data(), buffer.size(), position_);
  position_ += count;
  return count;
}

}  // namespace isp84
