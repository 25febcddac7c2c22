#include "testing/sim_run.h"

#include "platform/silent_console.h"
#include "platform/text_object_file.h"
#include "run/run.h"
#include "sim/sim_session.h"
#include "testing/memory_file_writer.h"
#include "testing/memory_state_files.h"

namespace isp84::testing {
namespace {

std::unique_ptr<SimSession> CreateSession(const SimRun& setup, std::string& error) {
  if (!setup.chip) return SimSession::Create(setup.settings, error);
  SimSettings settings = setup.settings;
  settings.socket = setup.chip->part;
  return SimSession::Create(settings, *setup.chip, error);
}

}  // namespace

SimRunOutcome RunSimulated(const SimRun& setup, const CircuitRun& run) {
  SimRunOutcome outcome;
  const auto session = CreateSession(setup, outcome.error);
  if (!session) return outcome;

  SilentConsole quiet;
  TextObjectFile empty("");
  MemoryFileWriter unkept;
  MemoryStateFiles unsaved;
  outcome.exitCode =
      run({session->port(), session->clock(), session->stop(),
           setup.console ? *setup.console : quiet, setup.objectFile ? *setup.objectFile : empty,
           setup.files ? *setup.files : unkept, setup.state ? *setup.state : unsaved});
  session->Finish(outcome.error);
  outcome.chip = session->contents();
  outcome.nanoseconds = session->nanoseconds();
  outcome.noiseFaults = session->noiseFaults();
  outcome.events = session->events();
  outcome.eventsAtVppRises = session->eventsAtVppRises();
  return outcome;
}

SimRunOutcome RunSimulated(const SimRun& setup, const Request& request) {
  return RunSimulated(setup,
                      [&](const Platform& platform) { return RunProgrammer(platform, request); });
}

}  // namespace isp84::testing
