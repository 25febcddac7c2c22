#include "platform/linux_object_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/io_failure.h"
#include "platform/path_case.h"

namespace isp84 {

namespace {

// Non-blocking only so that a FIFO under the name cannot hang the open; a
// regular file reads the same either way.
constexpr int OpenFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

// A descriptor for the regular file at path, or -1: a directory or device of
// that name is no object file.
int OpenRegularFile(const std::string& path) {
  const int fd = open(path.c_str(), OpenFlags);
  if (fd < 0) return -1;
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

LinuxObjectFile::~LinuxObjectFile() {
  if (fd_ >= 0) close(fd_);
}

bool LinuxObjectFile::Open(const std::vector<std::string>& candidates) {
  const auto openAs = [this](const std::string& path) {
    const int fd = OpenRegularFile(path);
    if (fd < 0) return false;
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
    path_ = path;
    return true;
  };
  for (const std::string& candidate : candidates) {
    if (openAs(candidate)) return true;
  }
  // Every name as typed comes before any guess at its letter case.
  for (const std::string& candidate : candidates) {
    if (FindIgnoringCase(candidate, openAs)) return true;
  }
  return false;
}

void LinuxObjectFile::Reopen() {
  if (fd_ >= 0) Close();
  // By name, so that a file removed or replaced since shows as such.
  fd_ = open(path_.c_str(), OpenFlags);
  if (fd_ < 0) FailIo("cannot reopen the object file " + path_, errno);
}

std::size_t LinuxObjectFile::Read(std::span<char> buffer) {
  for (;;) {
    const ssize_t count = read(fd_, buffer.data(), buffer.size());
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) FailIo("cannot read the object file " + path_, errno);
  }
}

void LinuxObjectFile::Close() {
  const int fd = fd_;
  fd_ = -1;
  // On Linux the descriptor is gone even when close is interrupted.
  if (close(fd) != 0 && errno != EINTR) FailIo("cannot close the object file " + path_, errno);
}

FileDate LinuxObjectFile::LastWriteDate() {
  struct stat status {};
  tm local{};
  if (fstat(fd_, &status) != 0 || localtime_r(&status.st_mtime, &local) == nullptr) return {};
  return {.year = local.tm_year + 1900,
          .month = local.tm_mon + 1,
          .day = local.tm_mday,
          .hour = local.tm_hour,
          .minute = local.tm_min};
}

}  // namespace isp84
