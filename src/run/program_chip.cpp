#include <algorithm>

#include "device/configuration_report.h"
#include "device/word_programmer.h"
#include "hexfile/object_file_reader.h"
#include "link/device_commands.h"
#include "link/link.h"
#include "run/calibration_keeper.h"
#include "run/erase_first.h"
#include "run/file_fit.h"
#include "run/laid_programming.h"
#include "run/lock_out_last.h"
#include "run/modes.h"
#include "run/object_file_check.h"
#include "run/part_recognition.h"
#include "run/passes.h"
#include "run/run_outcome.h"
#include "run/serial_number_run.h"
#include "text/format.h"
#include "timing/timing.h"

namespace isp84 {
namespace {

int FailedAs(RunReport& report, std::string_view reason, std::string_view message) {
  report.Fail(reason, message);
  return Failure;
}

// With --regions, what the run would write or erase outside the chosen
// regions ends it before anything is written.
bool RegionsCanBeLeft(const Request& request, const Part& part, const ChipIdentity& chip,
                      Console& console) {
  if (request.regions.All()) return true;
  if (request.serial.address && !request.regions.Takes(part, *request.serial.address)) {
    console.WriteLine("Serial number at " + HexWordText(*request.serial.address) +
                      ": its region is not chosen (--regions), exiting.");
    return false;
  }
  if (part.Protected(chip.configWord)) {
    console.WriteLine(
        "Code protected part: its erase would take the regions not chosen (--regions), exiting.");
    return false;
  }
  return true;
}

}  // namespace

int ProgramChip(Programmer& programmer, const Request& request) {
  const Platform& platform = programmer.platform;
  Console& console = programmer.console;
  Link& link = programmer.link;
  DeviceCommands& device = programmer.device;

  if (!request.file) {
    console.WriteLine("No HEX file name specified, do a reset cycle...");
    link.ResetCycle();
    return Success;
  }

  RunReport& report = programmer.report;
  ObjectFileReader reader(platform.objectFile);
  const std::optional<ObjectFileSummary> file =
      CheckObjectFile(*request.file, platform.objectFile, reader, request.part, console, report);
  if (!file) return Failure;

  const PartInSocket socket = ReadPartInSocket(programmer, request);
  if (socket.part != nullptr) {
    ShowChecksumLeftToPart(*file, request.part, *socket.part, console, programmer.report);
  }
  if (socket.part == nullptr || !FileFits(reader, *file, *socket.part, console)) {
    platform.objectFile.Close();
    return FailedAs(report, "part", console.LastLine());
  }
  const Part& part = *socket.part;
  const auto locksOut = [&part](int32_t word) {
    return part.config.LocksOutVddFirst(static_cast<uint16_t>(word));
  };
  const auto lockOut = std::ranges::find_if(file->configWords, locksOut);
  // With the VDD switch, such a chip is entered Vpp first, which it obeys;
  // without it, every entry of the run comes before the word is written.
  const bool lockOutLast = part.entry == Entry::VppFirst && !request.vddSwitch &&
                           request.regions.Has(Region::ConfigWord) &&
                           lockOut != file->configWords.end();
  if (lockOutLast && !request.acceptLockout) {
    platform.objectFile.Close();
    console.WriteLine("Config Word " + HexWordText(*lockOut) +
                      " runs the internal oscillator with MCLR off: entered VDD first, the chip "
                      "could never be programmed again; use a circuit with the VDD switch "
                      "(--vdd-switch), or --accept-lockout to take the risk, exiting.");
    return FailedAs(report, "lockout", console.LastLine());
  }
  if (!RegionsCanBeLeft(request, part, socket.chip, console)) {
    platform.objectFile.Close();
    return FailedAs(report, "regions", console.LastLine());
  }
  SerialNumberRun serial(platform.serials);
  if (request.serial.address && !serial.Take(request.serial, part, console, platform.stop)) {
    platform.objectFile.Close();
    return FailedAs(report, "serial", console.LastLine());
  }
  if (serial.Number()) report.serial = std::to_string(*serial.Number());
  AddedWords added{.over = serial.Words(), .under = {}};
  if (request.keepEe) {
    const std::optional<std::vector<uint16_t>> keptEe =
        ReadEeDataToKeep(device, console, part, socket.chip);
    if (!keptEe) {
      platform.objectFile.Close();
      return FailedAs(report, "keep-ee", console.LastLine());
    }
    added.under = EeDataWords(part, *keptEe);
  }
  FileWords fileWords(reader, std::move(added), {&part, request.regions});
  WordProgrammer words(device, console, part, report.regions);
  if (lockOutLast) words.HoldOffLockOut();
  CalibrationKeeper keeper(programmer, part, socket.chip, request, words);
  const bool kept = keeper.Resume() && CheckProtection(device, console, part, socket.chip, keeper);
  if (!kept || (request.eraseFirst && !EraseWholeChip(device, console, part, keeper))) {
    device.LeaveRunning();
    platform.objectFile.Close();
    return FailedAs(report, kept ? "erase" : "calibration", console.LastLine());
  }
  Programmed programmed;
  if (part.writeScheme == WriteScheme::EraseAndProgramWord) {
    programmed = ProgrammingPass(fileWords, words, console);
  } else {
    programmed.failed =
        LaidProgrammingPass(fileWords, words, device, part, console, keeper, request.regions) != 0;
  }
  if (programmed.failed) {
    FailedAs(report, "program",
             part.writeScheme == WriteScheme::EraseAndProgramWord
                 ? "the programming pass stopped after five failed words"
                 : console.LastLine());
  }
  Verified verified = VerifyPass(fileWords, words, device, part, console, programmed.named);
  platform.objectFile.Close();
  report.mismatches = verified.mismatches;
  if (verified.outcome != Success) FailedAs(report, "verify", VerifyFailureText(verified));

  ReportConfiguration(device, console, part, verified.Osccal());
  const bool protects = part.Protected(static_cast<uint16_t>(words.ConfigFromFile()));
  if (protects) console.WriteLine("Code Protection requested by HEX file, protecting now...");
  // The protection may be the run's first write.
  const bool saved = !protects || keeper.Save();
  const int32_t lastWord = keeper.ProtectionWord(words.ConfigFromFile());
  const bool lockOutNow = lockOutLast && locksOut(lastWord);
  bool protectedAsAsked = true;
  if (protects) {
    // Read back with MCLR still on where the lock-out follows.
    protectedAsAsked =
        saved && ProtectAsAsked(device, console, part,
                                lockOutNow ? lastWord | part.config.mclrEnable : lastWord);
    if (!protectedAsAsked) FailedAs(report, "protection", console.LastLine());
    // The protection wrote the configuration word after the verify's reading.
    verified.chip.reset();
  }
  // The last write that can be read is done: a calibration saved must read back now.
  const bool settled = keeper.Settle(verified.chip);
  if (!settled) FailedAs(report, "calibration", console.LastLine());
  // The verify pass judges each word the programming pass wrote; a pass
  // that stopped early or could not write, a protection not read back or a
  // calibration not settled is no success, whatever came after.
  const bool failed =
      programmed.failed || !protectedAsAsked || !settled || verified.outcome != Success;
  // A chip that failed is left where the next run can enter it.
  if (lockOutNow && !failed) WriteLockOutLast(device, console, part, lastWord);
  device.LeaveRunning();
  if (failed) return Failure;
  if (!serial.Number()) return Success;
  const int used = serial.Use(console, request.serial);
  if (used != Success) report.Fail("serial", console.LastLine());
  return used;
}

}  // namespace isp84
