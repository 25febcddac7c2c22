#include "platform/linux_state_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/write_all.h"

namespace isp84 {
namespace {

std::error_code Errno(int error) {
  return {error, std::generic_category()};
}

// Makes the directory and its parents, private to the user.
int MakeDirectories(const std::string& directory) {
  for (std::size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
    const std::string part = directory.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    if (slash == std::string::npos) return 0;
  }
}

int SyncPath(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = fsync(fd) == 0 ? 0 : errno;
  close(fd);
  return error;
}

}  // namespace

std::optional<std::string> LinuxStateFiles::Read(const std::string& name) {
  const int fd = open(PathOf(name).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[512];
  // A state file is a few lines: anything larger is not one.
  for (ssize_t got; text.size() <= sizeof buffer && (got = read(fd, buffer, sizeof buffer)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return text;
}

std::error_code LinuxStateFiles::Write(const std::string& name, std::string_view text) {
  if (const int error = MakeDirectories(directory_)) return Errno(error);
  const std::string path = PathOf(name);
  const std::string temporary = path + ".tmp" + std::to_string(getpid());
  unlink(temporary.c_str());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return Errno(errno);
  int error = WriteAll(fd, text);
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    return Errno(error);
  }
  // The rename itself reaches the disk with its directory.
  return Errno(SyncPath(directory_, O_RDONLY | O_DIRECTORY));
}

std::error_code LinuxStateFiles::Remove(const std::string& name) {
  if (unlink(PathOf(name).c_str()) != 0 && errno != ENOENT) return Errno(errno);
  return Errno(SyncPath(directory_, O_RDONLY | O_DIRECTORY));
}

std::string UserStateDirectory() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // The rules ignore a relative path.
  if (state != nullptr && state[0] == '/') return std::string(state) + "/isp84";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/isp84";
  return {};
}

}  // namespace isp84
