#include "testing/terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

namespace isp84::testing {

std::optional<Terminal> Terminal::Open() {
  const int primary = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (primary < 0) return std::nullopt;
  Terminal terminal(primary, -1);
  char name[64];
  if (grantpt(primary) != 0 || unlockpt(primary) != 0 ||
      ptsname_r(primary, name, sizeof name) != 0) {
    return std::nullopt;
  }
  terminal.secondary_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios mode{};
  if (terminal.secondary_ < 0 || tcgetattr(terminal.secondary_, &mode) != 0) return std::nullopt;
  cfmakeraw(&mode);
  if (tcsetattr(terminal.secondary_, TCSANOW, &mode) != 0) return std::nullopt;
  return terminal;
}

Terminal::Terminal(Terminal&& other) noexcept
    : primary_(std::exchange(other.primary_, -1)),
      secondary_(std::exchange(other.secondary_, -1)) {}

Terminal::~Terminal() {
  CloseSecondary();
  if (primary_ >= 0) close(primary_);
}

void Terminal::CloseSecondary() {
  if (secondary_ >= 0) close(std::exchange(secondary_, -1));
}

}  // namespace isp84::testing
