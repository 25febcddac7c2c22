#include "run/run.h"

#include "run/modes.h"
#include "run/run_outcome.h"
#include "run/start_run.h"

namespace isp84 {
namespace {

int Run(const Platform& platform, const Request& request) {
  Programmer programmer(platform);
  StartRun(programmer.link, programmer.timing, programmer.console);
  // The check diagnoses the oscillator itself; every other mode needs it.
  if (request.mode == Mode::Check) return CheckProgrammer(programmer, request);
  programmer.link.CheckOscillator();
  switch (request.mode) {
    case Mode::Read:
      return ReadChipToFile(programmer, request);
    case Mode::Verify:
      return VerifyChip(programmer, request);
    case Mode::Erase:
      return EraseChip(programmer, request);
    case Mode::Program:
    case Mode::Check:
      break;
  }
  return ProgramChip(programmer, request);
}

}  // namespace

int RunProgrammer(const Platform& platform, const Request& request) {
  return ExitCodeOf([&] { return Run(platform, request); });
}

}  // namespace isp84
