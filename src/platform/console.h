#pragma once

#include <string_view>

namespace isp84 {

// The text screen. Every write reaches the screen at once, so progress marks
// show as they are written. A failed write ends the run (see RunEnd).
class Console {
 public:
  virtual ~Console() = default;
  virtual void Write(std::string_view text) = 0;
  virtual void ClearToEndOfLine() = 0;

  void WriteChar(char c) { Write(std::string_view(&c, 1)); }
  void EndLine() { Write("\r\n"); }
  void WriteLine(std::string_view text) {
    Write(text);
    EndLine();
  }
  void Bell() { WriteChar('\a'); }
  // Rewrites the current line in place: a progress or summary line.
  void RestartLine() {
    WriteChar('\r');
    ClearToEndOfLine();
  }
};

}  // namespace isp84
