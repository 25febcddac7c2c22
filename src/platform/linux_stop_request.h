#pragma once

#include "platform/stop_request.h"

namespace isp84 {

// SIGINT, SIGTERM and SIGHUP, from construction on, as a request to stop:
// their handler notes the first signal and the run stops at its next safe
// point; any later one is ignored, so a second Ctrl-C cannot cut the
// shutdown short. Made once per process: the handlers are the process's.
class LinuxStopRequest final : public StopRequest {
 public:
  LinuxStopRequest();
  int SignalReceived() override;
};

}  // namespace isp84
