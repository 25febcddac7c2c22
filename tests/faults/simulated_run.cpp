#include "faults/simulated_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "run/run.h"
#include "sim/sim_session.h"
#include "testing/memory_console.h"

namespace isp84::testing {

SimulatedRun RunOnSimulator(const SimSettings& settings, ObjectFile& file,
                            const std::string& argument) {
  std::string error;
  const auto session = SimSession::Create(settings, error);
  EXPECT_TRUE(session) << error;
  if (!session) return {};
  MemoryConsole console;
  SimulatedRun run;
  run.exitCode = RunProgrammer({session->port(), session->clock(), console, file}, {argument});
  run.nanoseconds = session->nanoseconds();
  run.chip = session->contents();
  EXPECT_TRUE(session->Finish(error)) << error;
  run.screen = console.screen();
  return run;
}

std::string ExampleFile(const std::string& name) {
  std::stringstream text;
  text << std::ifstream(std::string(ISP84_EXAMPLES_DIR) + "/" + name, std::ios::binary).rdbuf();
  EXPECT_FALSE(text.str().empty()) << name;
  return text.str();
}

}  // namespace isp84::testing
