#pragma once

#include <optional>

namespace isp84::testing {

// A pseudo-terminal, raw so that bytes arrive as written: what is written to
// its secondary end is read from its primary end. Closes both ends when it goes.
class Terminal {
 public:
  // Empty where there is none to be had.
  static std::optional<Terminal> Open();

  Terminal(Terminal&& other) noexcept;
  Terminal& operator=(Terminal&&) = delete;
  ~Terminal();

  int primary() const { return primary_; }
  int secondary() const { return secondary_; }
  // Once no one else holds the secondary end either, reads from the primary
  // end see its end.
  void CloseSecondary();

 private:
  Terminal(int primary, int secondary) : primary_(primary), secondary_(secondary) {}

  int primary_;
  int secondary_;
};

}  // namespace isp84::testing
