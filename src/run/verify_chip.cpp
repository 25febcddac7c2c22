#include "device/configuration_report.h"
#include "device/word_programmer.h"
#include "hexfile/object_file_reader.h"
#include "run/calibration_keeper.h"
#include "run/file_fit.h"
#include "run/modes.h"
#include "run/object_file_check.h"
#include "run/part_recognition.h"
#include "run/passes.h"
#include "run/run_outcome.h"

namespace isp84 {

int VerifyChip(Programmer& programmer, const Request& request) {
  ObjectFile& file = programmer.platform.objectFile;
  Console& console = programmer.console;
  DeviceCommands& device = programmer.device;

  RunReport& report = programmer.report;
  ObjectFileReader reader(file);
  const std::optional<ObjectFileSummary> summary =
      CheckObjectFile(*request.file, file, reader, request.part, console, report);
  if (!summary) return Failure;
  const PartInSocket socket = ReadPartInSocket(programmer, request);
  if (socket.part != nullptr) {
    ShowChecksumLeftToPart(*summary, request.part, *socket.part, console, programmer.report);
  }
  if (socket.part == nullptr || !FileFits(reader, *summary, *socket.part, console)) {
    file.Close();
    report.Fail("part", console.LastLine());
    return Failure;
  }
  const Part& part = *socket.part;
  if (part.Protected(socket.chip.configWord)) {
    // Its program memory and EE data read as zeros: nothing to compare.
    console.WriteLine("Code protected part: it cannot be verified, exiting.");
    file.Close();
    report.Fail("protected", console.LastLine());
    return Failure;
  }
  WordProgrammer words(device, console, part, report.regions);
  // The calibration cells are compared with what the chip keeps, not the file.
  CalibrationKeeper keeper(programmer, part, socket.chip, request, words);
  if (!request.overwriteCalibration && !keeper.TakeFromChip()) {
    device.LeaveRunning();
    file.Close();
    console.WriteLine("Verify done:        the chip never read the same twice");
    report.Fail("verify", "the chip never read the same twice");
    return Failure;
  }
  FileWords fileWords(reader, {}, {&part, request.regions});
  const Verified verified = VerifyPass(fileWords, words, device, part, console);
  file.Close();
  report.mismatches = verified.mismatches;
  if (verified.outcome != Success) report.Fail("verify", VerifyFailureText(verified));
  ReportConfiguration(device, console, part, verified.Osccal());
  return verified.outcome;
}

}  // namespace isp84
