#pragma once

#include "platform/console.h"

namespace isp84::testing {

// Keeps nothing: for runs whose console is not what is looked at.
class DiscardingConsole final : public Console {
 public:
  void ClearToEndOfLine() override {}

 protected:
  void Put(std::string_view) override {}
};

}  // namespace isp84::testing
