#include "testing/memory_console.h"

#include "testing/screen_text.h"

namespace isp84::testing {

std::string MemoryConsole::screen() const {
  return ScreenText(raw_);
}

}  // namespace isp84::testing
