#pragma once

#include <string>

#include "platform/console.h"

namespace isp84::testing {

// Keeps everything written, with the clear-to-end-of-line marked as ESC [ K,
// as a terminal would receive it.
class MemoryConsole : public Console {
 public:
  void ClearToEndOfLine() override { raw_.append("\x1b[K"); }

  const std::string& raw() const { return raw_; }
  // What a terminal shows (see ScreenText).
  std::string screen() const;

 protected:
  void Put(std::string_view text) override { raw_.append(text); }

 private:
  std::string raw_;
};

}  // namespace isp84::testing
