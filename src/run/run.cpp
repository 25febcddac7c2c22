#include "run/run.h"

#include <cstring>
#include <string>
#include <string_view>

#include "hexfile/object_file_reader.h"
#include "run/modes.h"
#include "run/run_outcome.h"
#include "run/run_report_json.h"
#include "run/start_run.h"

namespace isp84 {
namespace {

// A shell's exit code for a program that a signal ended.
constexpr int SignalExitBase = 128;

int RunMode(Programmer& programmer, const Request& request) {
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
    case Mode::BlankCheck:
      return BlankCheckChip(programmer, request);
    case Mode::Program:
    case Mode::Check:
      break;
  }
  return ProgramChip(programmer, request);
}

// The stop came at a safe point: the transfer and the wait under way are
// done, so the chip can leave programming mode and run.
int Interrupted(Programmer& programmer, int signal) {
  programmer.device.LeaveRunning();
  try {
    programmer.console.StartLine();
    programmer.console.WriteLine("Interrupted, chip left running.");
  } catch (const RunEnd&) {
    // Reported on standard error; the signal's exit code stands, as when a
    // hang-up took the terminal with it.
  }
  return SignalExitBase + signal;
}

std::string UntrustedLine(UntrustedObjectFile::Reason reason) {
  if (reason == UntrustedObjectFile::Reason::Changed) {
    return "The object file changed during the run, exiting.";
  }
  return "The object file is larger than any for these parts (" +
         std::to_string(ObjectFileReader::MaxFileBytes) + " bytes), exiting.";
}

// A pass may have been under way: the chip leaves programming mode first.
int Untrusted(Programmer& programmer, UntrustedObjectFile::Reason reason) {
  programmer.device.LeaveRunning();
  programmer.console.StartLine();
  programmer.console.WriteLine(UntrustedLine(reason));
  programmer.report.Fail(
      reason == UntrustedObjectFile::Reason::Changed ? "file-changed" : "file-too-large",
      programmer.console.LastLine());
  return Failure;
}

// A run that cannot go on (a console or file that failed, a stopped
// oscillator) leaves the chip running too, rather than in programming mode
// with the programming voltage on after the program has gone.
void LeaveRunningAfterEnd(Programmer& programmer) {
  try {
    programmer.device.LeaveRunning();
  } catch (const RunEnd&) {
    // The port itself failing: the first failure's exit code stands.
  }
}

// A failure that the mode did not name: what the mode does, or the exit
// code's own meaning.
std::string_view FailureReason(const Request& request, int exitCode) {
  if (exitCode == BlankOrEmpty) return "empty-socket";
  if (exitCode != Failure) return "io";
  // A blank check fails on a cell that is set; a run without a file fails as a program run.
  if (request.mode == Mode::BlankCheck) return "not-blank";
  return request.mode == Mode::Program ? "program" : ModeName(request);
}

int Run(const Platform& platform, const Request& request, RunReport& report) {
  Programmer programmer(platform, report);
  try {
    return RunMode(programmer, request);
  } catch (const StopRequested& stop) {
    report.interrupted = true;
    const int exitCode = Interrupted(programmer, stop.signal);
    // The stop ended the run, whatever failed before it.
    report.reason.reset();
    report.Fail("signal", "Interrupted, chip left running.");
    return exitCode;
  } catch (const UntrustedObjectFile& untrusted) {
    return Untrusted(programmer, untrusted.reason);
  } catch (const RunEnd& end) {
    // A stopped oscillator says why on the console; a file or the console
    // failing, on standard error.
    if (end.exitCode == Failure) {
      report.Fail("oscillator", programmer.console.LastLine());
    } else {
      report.Fail("io", std::strerror(end.exitCode));
    }
    LeaveRunningAfterEnd(programmer);
    throw;
  }
}

}  // namespace

int RunProgrammer(const Platform& platform, const Request& request) {
  RunReport unread;
  return RunProgrammer(platform, request, unread);
}

int RunProgrammer(const Platform& platform, const Request& request, RunReport& report) {
  report.exitCode = ExitCodeOf([&] { return Run(platform, request, report); });
  if (report.exitCode != Success) {
    report.Fail(FailureReason(request, report.exitCode), platform.console.LastLine());
  }
  return report.exitCode;
}

}  // namespace isp84
