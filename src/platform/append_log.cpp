#include "platform/append_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace isp84 {

std::unique_ptr<AppendLog> AppendLog::Open(const std::string& path, int& error) {
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  return std::unique_ptr<AppendLog>(new AppendLog(fd));
}

AppendLog::~AppendLog() {
  close(fd_);
}

int AppendLog::Append(std::string_view line) {
  // Never a second write for the rest: it could land after another run's line.
  ssize_t written = -1;
  do {
    written = write(fd_, line.data(), line.size());
  } while (written < 0 && errno == EINTR);
  if (written < 0) return errno;
  return static_cast<std::size_t>(written) == line.size() ? 0 : EIO;
}

}  // namespace isp84
