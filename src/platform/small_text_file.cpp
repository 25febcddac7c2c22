#include "platform/small_text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace isp84 {
namespace {

// Closes the descriptor however the read ends.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

SmallFileRead ReadSmallTextFile(const std::string& path, std::size_t mostBytes, std::string& text,
                                std::string& error) {
  // O_NONBLOCK: a FIFO put where the file should be must not hang the program.
  const Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (file.fd < 0) {
    if (errno == ENOENT) return SmallFileRead::Missing;
    error = std::strerror(errno);
    return SmallFileRead::Failed;
  }
  struct stat status {};
  if (::fstat(file.fd, &status) != 0) {
    error = std::strerror(errno);
    return SmallFileRead::Failed;
  }
  if (!S_ISREG(status.st_mode)) {
    error = "not a regular file";
    return SmallFileRead::Failed;
  }
  text.clear();
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = std::strerror(errno);
      return SmallFileRead::Failed;
    }
    if (got == 0) return SmallFileRead::Read;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > mostBytes) {
      error = "larger than " + std::to_string(mostBytes) + " bytes";
      return SmallFileRead::Failed;
    }
  }
}

}  // namespace isp84
