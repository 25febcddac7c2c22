#include "platform/io_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/run_end.h"

namespace isp84 {
namespace {

TEST(FailIo, ReportsOneLineWithTheNameEscapedAndEndsWithTheError) {
  ::testing::internal::CaptureStderr();
  int exitCode = 0;
  try {
    FailIo("cannot read the object file a\nb\x1b[2J", EIO);
  } catch (const RunEnd& end) {
    exitCode = end.exitCode;
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            std::string(program_invocation_short_name) +
                ": cannot read the object file a\\nb\\x1b[2J: " + std::strerror(EIO) + "\n");
  EXPECT_EQ(exitCode, EIO);
}

}  // namespace
}  // namespace isp84
