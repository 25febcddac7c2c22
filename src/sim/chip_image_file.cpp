#include "sim/chip_image_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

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

// Writes all of text; false with errno set.
bool WriteAll(int file, std::string_view text) {
  while (!text.empty()) {
    const ssize_t put = write(file, text.data(), text.size());
    if (put < 0 && errno != EINTR) {
      return false;
    }
    if (put > 0) {
      text.remove_prefix(static_cast<std::size_t>(put));
    }
  }
  return true;
}

}  // namespace

bool LoadChipImage(const std::string& path, ChipContents& chip, std::string& error) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    if (errno == ENOENT) {
      chip = ChipContents();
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
  const std::optional<ChipContents> parsed = ParseChipImage(text, problem);
  if (!parsed) {
    error = "chip image " + path + ": " + problem;
    return false;
  }
  chip = *parsed;
  return true;
}

bool SaveChipImage(const std::string& path, const ChipContents& chip, std::string& error) {
  const std::string temporary = path + ".tmp" + std::to_string(getpid());
  const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (file < 0) {
    error = Failure("cannot write chip image", path, errno);
    return false;
  }
  int failure = 0;
  if (!WriteAll(file, ChipImageText(chip)) || fsync(file) != 0) {
    failure = errno;
  }
  if (close(file) != 0 && failure == 0) {
    failure = errno;
  }
  if (failure == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) {
    failure = errno;
  }
  if (failure != 0) {
    unlink(temporary.c_str());
    error = Failure("cannot write chip image", path, failure);
    return false;
  }
  return true;
}

}  // namespace isp84
