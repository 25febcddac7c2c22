#include "sim/chip_image_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/linux_file_writer.h"

namespace isp84 {

namespace {

std::string Failure(std::string_view what, const std::string& path, int error) {
  return std::string(what) + " " + path + ": " + std::strerror(error);
}

// Reads the whole file; false with errno set.
bool ReadAll(int file, std::string& text) {
  char buffer[8192];
  for (;;) {
    const ssize_t got = read(file, buffer, sizeof buffer);
    if (got == 0) {
      return true;
    }
    if (got < 0 && errno != EINTR) {
      return false;
    }
    if (got > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
    }
  }
}

}  // namespace

bool LoadChipImage(const std::string& path, ChipContents& chip, std::string& error) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    if (errno == ENOENT) {
      chip = ChipContents(*chip.part);
      return true;
    }
    error = Failure("cannot open chip image", path, errno);
    return false;
  }
  std::string text;
  const bool read = ReadAll(file, text);
  const int readError = errno;
  close(file);
  if (!read) {
    error = Failure("cannot read chip image", path, readError);
    return false;
  }
  std::string problem;
  const std::optional<ChipContents> parsed = ParseChipImage(*chip.part, text, problem);
  if (!parsed) {
    error = "chip image " + path + ": " + problem;
    return false;
  }
  chip = *parsed;
  return true;
}

bool SaveChipImage(const std::string& path, const ChipContents& chip, std::string& error) {
  const std::error_code written =
      LinuxFileWriter().Write(path, ChipImageText(chip), Overwrite::Allow);
  if (written) {
    error = Failure("cannot write chip image", path, written.value());
    return false;
  }
  return true;
}

}  // namespace isp84
