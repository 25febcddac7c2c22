#include "platform/linux_stop_request.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <csignal>

namespace isp84 {
namespace {

// The note is the process's: this is the only test that raises a signal.
TEST(LinuxStopRequest, KeepsTheFirstSignalAndLivesThroughTheOthers) {
  LinuxStopRequest stop;
  EXPECT_EQ(stop.SignalReceived(), 0);
  ASSERT_EQ(std::raise(SIGTERM), 0);
  EXPECT_EQ(stop.SignalReceived(), SIGTERM);
  for (const int later : {SIGINT, SIGHUP, SIGTERM}) ASSERT_EQ(std::raise(later), 0);
  EXPECT_EQ(stop.SignalReceived(), SIGTERM);
}

// A call waiting on the world outside comes back to the program at a signal.
TEST(LinuxStopRequest, HandlersDoNotRestartInterruptedCalls) {
  const LinuxStopRequest stop;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action {};
    ASSERT_EQ(sigaction(signal, nullptr, &action), 0);
    EXPECT_NE(action.sa_handler, SIG_DFL) << signal;
    EXPECT_EQ(action.sa_flags & SA_RESTART, 0) << signal;
  }
}

}  // namespace
}  // namespace isp84
