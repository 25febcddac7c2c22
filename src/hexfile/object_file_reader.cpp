#include "hexfile/object_file_reader.h"

namespace isp84 {

namespace {

constexpr int EndOfFileMark = 0x1A;

}  // namespace

void ObjectFileReader::Reopen() {
  file_.Reopen();
  next_ = 0;
  filled_ = 0;
}

int ObjectFileReader::Peek() {
  if (next_ == filled_) {
    filled_ = file_.Read(buffer_);
    next_ = 0;
    if (filled_ == 0) return -1;
  }
  // Unsigned, so that a byte 0xFF is not taken for the end of the file.
  return static_cast<unsigned char>(buffer_[next_]);
}

bool ObjectFileReader::AtEnd() {
  const int next = Peek();
  return next < 0 || next == EndOfFileMark;
}

std::string ObjectFileReader::ReadLine() {
  std::string line;
  while (!AtEnd()) {
    const char c = static_cast<char>(Peek());
    Take();
    if (c == '\n') break;
    if (c == '\r') {
      if (Peek() == '\n') Take();
      break;
    }
    if (line.size() < MaxLineLength) line.push_back(c);
  }
  return line;
}

}  // namespace isp84
