#include "sim/chip_image_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/linux_file_writer.h"

namespace isp84 {

namespace {

// Far more than the image of any part (about 7 KB): a bigger file is no
// chip image, and is not read into memory.
constexpr off_t LargestImage = 1 << 20;
// Enough for a file that other sessions keep replacing while this one opens it.
constexpr int MostOpens = 10;

std::string Failure(std::string_view what, const std::string& path, int error) {
  return std::string(what) + " " + path + ": " + std::strerror(error);
}

// Reads the whole file, up to LargestImage bytes; false with errno set.
bool ReadAll(int file, std::string& text) {
  char buffer[8192];
  for (;;) {
    const ssize_t got = read(file, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0 && errno != EINTR) return false;
    if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > static_cast<std::size_t>(LargestImage)) {
      errno = EFBIG;
      return false;
    }
  }
}

// Opens the file at path, or makes it; -1 with errno set. Non-blocking and
// not through a link, so that a FIFO or a device cannot hang the open.
int OpenOrMake(const std::string& path, bool& made) {
  constexpr int Flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
  for (;;) {
    made = false;
    const int fd = open(path.c_str(), Flags);
    if (fd >= 0 || errno != ENOENT) return fd;
    made = true;
    const int madeFd = open(path.c_str(), Flags | O_CREAT | O_EXCL, 0666);
    if (madeFd >= 0 || errno != EEXIST) return madeFd;
  }
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

ChipImageFile::~ChipImageFile() {
  if (made_) unlink(path_.c_str());
  close(fd_);
}

std::unique_ptr<ChipImageFile> ChipImageFile::Open(const std::string& path, ChipContents& chip,
                                                   std::string& error) {
  std::unique_ptr<ChipImageFile> file;
  struct stat opened {};
  for (int attempt = 0; attempt < MostOpens && !file; ++attempt) {
    bool made = false;
    const int fd = OpenOrMake(path, made);
    if (fd < 0) {
      error = errno == ELOOP ? "chip image " + path + " is a link, not a regular file"
                             : Failure("cannot open chip image", path, errno);
      return nullptr;
    }
    file.reset(new ChipImageFile(path, fd, made));
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      file->made_ = false;
      error = "chip image " + path + " is not a regular file";
      return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      file->made_ = false;
      error = errno == EWOULDBLOCK ? "chip image " + path + " is in use by another session"
                                   : Failure("cannot lock chip image", path, errno);
      return nullptr;
    }
    // A session that saved meanwhile put a new file under the name: lock that one.
    struct stat named {};
    if (lstat(path.c_str(), &named) != 0 || !SameFile(named, opened)) {
      file->made_ = false;
      file.reset();
    }
  }
  if (!file) {
    error = "chip image " + path + " keeps being replaced by other sessions";
    return nullptr;
  }
  std::string text;
  if (!ReadAll(file->fd_, text)) {
    error = Failure("cannot read chip image", path, errno);
    return nullptr;
  }
  if (text.empty()) return file;
  std::string problem;
  const std::optional<ChipContents> parsed = ParseChipImage(*chip.part, text, problem);
  if (!parsed) {
    error = "chip image " + path + ": " + problem;
    return nullptr;
  }
  chip = *parsed;
  return file;
}

bool ChipImageFile::Save(const ChipContents& chip, std::string& error) {
  const std::error_code written =
      LinuxFileWriter().Write(path_, ChipImageText(chip), Overwrite::Allow);
  if (written) {
    error = Failure("cannot write chip image", path_, written.value());
    return false;
  }
  made_ = false;
  return true;
}

}  // namespace isp84
