#include "platform/counter_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <vector>

#include "platform/write_all.h"

namespace isp84 {
namespace {

// Longer than any number a counter holds, with its line end.
constexpr std::size_t MostCounterBytes = 32;

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The number the text holds: decimal digits, then a line end or nothing.
bool ParseCounter(std::string_view text, uint64_t& number) {
  if (text.ends_with('\n')) text.remove_suffix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

int WriteAndFlush(int fd, const std::string& text) {
  if (const int error = WriteAll(fd, text); error != 0) return error;
  return fsync(fd) == 0 ? 0 : errno;
}

int FlushDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = fsync(fd) == 0 ? 0 : errno;
  close(fd);
  return error;
}

}  // namespace

int CounterFile::Lock() {
  for (;;) {
    fd_ = open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) return errno;
    if (flock(fd_, LOCK_EX) != 0) {
      const int error = errno;
      Release();
      return error;
    }
    struct stat locked {};
    struct stat named {};
    if (fstat(fd_, &locked) != 0) return errno;
    if (stat(path_.c_str(), &named) == 0 && named.st_dev == locked.st_dev &&
        named.st_ino == locked.st_ino) {
      mode_ = locked.st_mode & 07777;
      return S_ISREG(locked.st_mode) ? 0 : EINVAL;
    }
    Release();
  }
}

int CounterFile::Take(uint64_t& number) {
  Release();
  if (const int error = Lock(); error != 0) {
    Release();
    return error;
  }
  char text[MostCounterBytes];
  const ssize_t count = read(fd_, text, sizeof text);
  if (count < 0 || !ParseCounter({text, static_cast<std::size_t>(count)}, number_)) {
    const int error = count < 0 ? errno : EINVAL;
    Release();
    return error;
  }
  number = number_;
  return 0;
}

int CounterFile::Advance() {
  std::string temporary = path_ + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    const int error = errno;
    Release();
    return error;
  }
  // The counter keeps its permissions.
  int error =
      fchmod(fd, mode_) == 0 ? WriteAndFlush(fd, std::to_string(number_ + 1) + "\n") : errno;
  close(fd);
  if (error == 0 && rename(temporary.c_str(), path_.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
  } else {
    error = FlushDirectory(DirectoryOf(path_));
  }
  Release();
  return error;
}

void CounterFile::Release() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace isp84
