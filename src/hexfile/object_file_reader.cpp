#include "hexfile/object_file_reader.h"

#include <algorithm>

#include "chip/part.h"

namespace isp84 {

namespace {

constexpr int EndOfFileMark = 0x1A;

constexpr int32_t LargestMapWords() {
  int32_t words = 0;
  for (const Part* part : Parts) {
    for (const MemoryRegion& memory : part->memories) words = std::max(words, memory.last() + 1);
  }
  return words;
}

}  // namespace

const std::size_t ObjectFileReader::MaxFileBytes =
    static_cast<std::size_t>(LargestMapWords()) * (MaxLineLength + 2);

void ObjectFileReader::Reopen() {
  if (!file_.Reopen()) throw UntrustedObjectFile{UntrustedObjectFile::Reason::Changed};
  next_ = 0;
  filled_ = 0;
  taken_ = 0;
  // A pass that stopped early proved nothing: the next one starts again.
  if (!proven_) proof_.clear();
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

char ObjectFileReader::Take() {
  const char c = buffer_[next_++];
  if (proven_) {
    if (taken_ == proof_.size() || proof_[taken_] != c) {
      throw UntrustedObjectFile{UntrustedObjectFile::Reason::Changed};
    }
  } else {
    if (proof_.size() == MaxFileBytes) {
      throw UntrustedObjectFile{UntrustedObjectFile::Reason::TooLarge};
    }
    proof_.push_back(c);
  }
  ++taken_;
  return c;
}

void ObjectFileReader::EndPass() {
  if (!proven_) {
    proven_ = true;
  } else if (taken_ != proof_.size()) {
    throw UntrustedObjectFile{UntrustedObjectFile::Reason::Changed};
  }
}

bool ObjectFileReader::AtEnd() {
  const int next = Peek();
  const bool atEnd = next < 0 || next == EndOfFileMark;
  if (atEnd) EndPass();
  return atEnd;
}

std::string ObjectFileReader::ReadLine() {
  std::string line;
  while (!AtEnd()) {
    const char c = Take();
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
