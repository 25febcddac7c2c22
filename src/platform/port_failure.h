#pragma once

#include <string>

#include "platform/port_choice.h"

namespace isp84 {

// Where the way to the parallel port stopped, with the error's number.
struct PortFailure {
  enum class Step {
    OpenDevice,  // opening the ppdev device
    Claim,       // PPEXCL or PPCLAIM: having the port to this process alone
    DirectIo,    // ioperm
    NoDirectIo,  // this processor has no port instructions; no error number
  };
  Step step = Step::OpenDevice;
  int error = 0;
};

// The one line that names the port the user chose, tells why it cannot be
// had and, where there is one, what would fix it.
std::string PortFailureText(const PortChoice& choice, const PortFailure& failure);

}  // namespace isp84
