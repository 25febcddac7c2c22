#pragma once

#include <string>
#include <string_view>

namespace isp84 {

// The text screen. Every write reaches the screen at once, so progress marks
// show as they are written. A failed write ends the run (see RunEnd).
class Console {
 public:
  virtual ~Console() = default;
  virtual void ClearToEndOfLine() = 0;

  void Write(std::string_view text) {
    if (!text.empty()) lineOpen_ = text.back() != '\n' && text.back() != '\r';
    Keep(text);
    Put(text);
  }
  void WriteChar(char c) { Write(std::string_view(&c, 1)); }
  // CR LF on a terminal; LF alone in a log, so that line tools see a line's
  // own last character.
  void EndLine() { Write(RewritesLines() ? "\r\n" : "\n"); }
  void WriteLine(std::string_view text) {
    Write(text);
    EndLine();
  }
  void Bell() { WriteChar('\a'); }
  // Rewrites the current line in place: a progress or summary line. Where
  // lines cannot be rewritten (a log), the line before is ended instead, so
  // every progress line stays, one to a line.
  void RestartLine() {
    if (!RewritesLines()) return StartLine();
    WriteChar('\r');
    ClearToEndOfLine();
  }
  // Ends a line that holds text, so that what follows starts a line of its own.
  void StartLine() {
    if (lineOpen_) EndLine();
  }
  // The last whole line written, as the screen shows it: what a report
  // gives as the message of a run that failed.
  const std::string& LastLine() const { return lastLine_; }

 protected:
  virtual bool RewritesLines() const { return true; }
  // The text as it goes to the screen.
  virtual void Put(std::string_view text) = 0;

 private:
  // The line as it stands on the screen: text after a carriage return
  // starts it again.
  void Keep(std::string_view text) {
    for (const char c : text) {
      if (c == '\n') {
        lastLine_ = line_;
        line_.clear();
        restarted_ = false;
      } else if (c == '\r') {
        restarted_ = true;
      } else if (c != '\a') {
        if (restarted_) line_.clear();
        restarted_ = false;
        line_.push_back(c);
      }
    }
  }

  bool lineOpen_ = false;
  bool restarted_ = false;
  std::string line_;
  std::string lastLine_;
};

}  // namespace isp84
