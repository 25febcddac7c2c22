#pragma once

#include <optional>
#include <string>

#include "target/part.h"

namespace isp84 {

// What a run of the programmer is asked to do.
struct Request {
  std::optional<std::string> file;  // none: a reset cycle
  const Part* part = nullptr;       // null: the part the chip shows
};

}  // namespace isp84
