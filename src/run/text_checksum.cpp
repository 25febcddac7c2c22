#include "run/text_checksum.h"

#include <algorithm>

#include "hexfile/object_checksum.h"
#include "hexfile/object_file_reader.h"

namespace isp84 {
namespace {

// The text as an object file that is always there, dated never.
class TextObjectFile : public ObjectFile {
 public:
  explicit TextObjectFile(std::string_view text) : text_(text) {}

  bool Open(const std::vector<std::string>&) override {
    Reopen();
    return true;
  }
  void Reopen() override { position_ = 0; }
  std::size_t Read(std::span<char> buffer) override {
    const std::size_t count = text_.copy(buffer.data(), buffer.size(), position_);
    position_ += count;
    return count;
  }
  void Close() override {}
  FileDate LastWriteDate() override { return {}; }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

}  // namespace

int32_t TextChecksum(std::string_view text) {
  TextObjectFile file(text);
  ObjectFileReader reader(file);
  return ObjectChecksum(reader);
}

}  // namespace isp84
