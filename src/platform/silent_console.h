#pragma once

#include "platform/console.h"

namespace isp84 {

// Keeps nothing: the console of a quiet run, and of runs whose text nobody
// reads.
class SilentConsole final : public Console {
 public:
  void ClearToEndOfLine() override {}

 protected:
  bool RewritesLines() const override { return false; }
  void Put(std::string_view) override {}
};

}  // namespace isp84
