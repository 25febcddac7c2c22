#pragma once

namespace isp84 {

// Ends a run at a safe point because a signal asked it to stop. Caught only
// by the run driver, which, unlike after a RunEnd, still has the chip to
// leave running.
struct StopRequested {
  int signal;
};

// A request from outside the run to end it early: on the hardware SIGINT,
// SIGTERM or SIGHUP. Looked at only between transfers and after timed waits,
// so that no transfer and no programming cycle is ever cut short.
class StopRequest {
 public:
  virtual ~StopRequest() = default;
  // 0, or the number of the first signal received.
  virtual int SignalReceived() = 0;

  // At a safe point: ends the run (StopRequested) once a signal has come.
  void StopIfRequested() {
    if (const int signal = SignalReceived(); signal != 0) throw StopRequested{signal};
  }
};

}  // namespace isp84
