#include "platform/linux_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/write_all.h"

namespace isp84 {

namespace {

// Enough for stale files of earlier runs that had the same process number.
constexpr int MostTemporaryNames = 100;

// A new file beside path, named in temporary; -1 with errno set. O_EXCL
// creates it or fails, never opening what has the name already, so a link
// planted there cannot send the text elsewhere: the next name is tried. The
// mode is any new file's, 0666 less the umask.
int CreateTemporary(const std::string& path, std::string& temporary) {
  const std::string stem = path + ".tmp" + std::to_string(getpid());
  for (int attempt = 0; attempt < MostTemporaryNames; ++attempt) {
    temporary = attempt == 0 ? stem : stem + "-" + std::to_string(attempt);
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Enough for a name that keeps appearing and vanishing under the rename.
constexpr int MostRenames = 10;

bool IsRegularFile(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Renames without replacing anything; 0, or the error's number.
int RenameNew(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL) return errno;
  // A file system without the no-replace rename (NFS among them) refuses
  // the same way through a hard link.
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  unlink(from.c_str());
  return 0;
}

// Renames over a regular file only; 0, or the error's number. The two are
// swapped first and what was displaced is looked at after, so nothing can
// take the name between the look and the replacement: anything but a
// regular file is swapped back.
int RenameOverRegularFile(const std::string& from, const std::string& to) {
  for (int attempt = 0; attempt < MostRenames; ++attempt) {
    if (const int error = RenameNew(from, to); error != EEXIST) return error;
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) != 0) {
      if (errno == ENOENT) continue;  // gone meanwhile
      if (errno != EINVAL) return errno;
      // Without the exchange (NFS): look, then replace.
      if (!IsRegularFile(to)) return ENOTSUP;
      return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    if (IsRegularFile(from)) {
      unlink(from.c_str());
      return 0;
    }
    return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0 ? ENOTSUP
                                                                                         : errno;
  }
  return EEXIST;
}

}  // namespace

bool LinuxFileWriter::Exists(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

bool LinuxFileWriter::Replaceable(const std::string& path) {
  return !Exists(path) || IsRegularFile(path);
}

std::error_code LinuxFileWriter::Write(const std::string& path, std::string_view text,
                                       Overwrite overwrite) {
  std::string temporary;
  const int fd = CreateTemporary(path, temporary);
  if (fd < 0) return {errno, std::generic_category()};
  int error = WriteAll(fd, text);
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0) {
    error = overwrite == Overwrite::Allow ? RenameOverRegularFile(temporary, path)
                                          : RenameNew(temporary, path);
  }
  if (error == 0) return {};
  // Only the file this write made: a swap back that failed leaves what it
  // displaced under the temporary name.
  if (IsRegularFile(temporary)) unlink(temporary.c_str());
  return {error, std::generic_category()};
}

}  // namespace isp84
