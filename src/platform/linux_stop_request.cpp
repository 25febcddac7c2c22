#include "platform/linux_stop_request.h"

#include <signal.h>

#include <csignal>

namespace isp84 {
namespace {

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The one mutable global: a signal handler has no other place to leave its
// note in, and this type is the only one it may write.
volatile std::sig_atomic_t receivedSignal = 0;

void NoteSignal(int signal) {
  // The others are blocked while it runs: the first signal is the one kept.
  if (receivedSignal == 0) receivedSignal = signal;
}

}  // namespace

LinuxStopRequest::LinuxStopRequest() {
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : StopSignals) sigaddset(&action.sa_mask, signal);
  // No SA_RESTART: a call the signal interrupts returns to the program,
  // which decides itself whether to go on (a delay sleeps what is left of
  // it, a write writes the rest) instead of being put back to wait unseen.
  action.sa_flags = 0;
  for (const int signal : StopSignals) sigaction(signal, &action, nullptr);
}

int LinuxStopRequest::SignalReceived() {
  return receivedSignal;
}

}  // namespace isp84
