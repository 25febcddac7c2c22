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

// A descriptor for the regular file at path, with its status, or -1 with
// the reason in error: a directory or device of that name is no object file.
int OpenRegularFile(const std::string& path, struct stat& status, int& error) {
  const int fd = open(path.c_str(), OpenFlags);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    error = S_ISDIR(status.st_mode) ? EISDIR : ENODEV;
    close(fd);
    return -1;
  }
  return fd;
}

// The same file, neither cut, grown nor written since: a file replaced under
// the name, or written in place, shows in one of these.
bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

LinuxObjectFile::~LinuxObjectFile() {
  if (fd_ >= 0) close(fd_);
}

bool LinuxObjectFile::Open(const std::vector<std::string>& candidates) {
  openError_ = 0;
  const auto openAs = [this](const std::string& path) {
    struct stat status {};
    int error = 0;
    const int fd = OpenRegularFile(path, status, error);
    // The name as typed tells the reason; the guesses at its case only follow.
    if (openError_ == 0) openError_ = error;
    if (fd < 0) return false;
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
    path_ = path;
    opened_ = status;
    return true;
  };
  for (const std::string& candidate : candidates) {
    if (openAs(candidate)) return true;
  }
  // Every name as typed comes before any guess at its letter case.
  for (const std::string& candidate : candidates) {
    if (FindIgnoringCase(candidate, openAs, stop_)) return true;
  }
  return false;
}

bool LinuxObjectFile::Reopen() {
  if (fd_ >= 0) Close();
  // By name, so that a file removed or replaced since shows as such.
  const int fd = open(path_.c_str(), OpenFlags);
  if (fd < 0) FailIo("cannot reopen the object file " + path_, errno);
  struct stat status {};
  if (fstat(fd, &status) != 0 || !SameFile(status, opened_)) {
    close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

std::size_t LinuxObjectFile::Read(std::span<char> buffer) {
  for (;;) {
    stop_.StopIfRequested();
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
