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

  ObjectFileReader reader(platform.objectFile);
  const std::optional<ObjectFileSummary> file =
      CheckObjectFile(*request.file, platform.objectFile, reader, console);
  if (!file) return Failure;
  programmer.report.file = *request.file;
  programmer.report.checksum = file->checksum;

  const PartInSocket socket = ReadPartInSocket(programmer, request);
  if (socket.part == nullptr || !FileFits(*file, *socket.part, console)) {
    platform.objectFile.Close();
    return Failure;
  }
  const Part& part = *socket.part;
  const auto locksOut = [&part](int32_t word) {
    return part.config.LocksOutVddFirst(static_cast<uint16_t>(word));
  };
  const auto lockOut = std::ranges::find_if(file->configWords, locksOut);
  // With the VDD switch, such a chip is entered Vpp first, which it obeys.
  if (part.entry == Entry::VppFirst && !request.vddSwitch && !request.acceptLockout &&
      request.regions.Has(Region::ConfigWord) && lockOut != file->configWords.end()) {
    platform.objectFile.Close();
    console.WriteLine("Config Word " + HexWordText(*lockOut) +
                      " runs the internal oscillator with MCLR off: entered VDD first, the chip "
                      "could never be programmed again; use a circuit with the VDD switch "
                      "(--vdd-switch), or --accept-lockout to take the risk, exiting.");
    return Failure;
  }
  if (!RegionsCanBeLeft(request, part, socket.chip, console)) {
    platform.objectFile.Close();
    return Failure;
  }
  SerialNumberRun serial(platform.serials);
  if (request.serial.address && !serial.Take(request.serial, part, console, platform.stop)) {
    platform.objectFile.Close();
    return Failure;
  }
  if (serial.Number()) programmer.report.serial = std::to_string(*serial.Number());
  AddedWords added{.over = serial.Words(), .under = {}};
  if (request.keepEe) {
    const std::optional<std::vector<uint16_t>> keptEe =
        ReadEeDataToKeep(device, console, part, socket.chip);
    if (!keptEe) {
      platform.objectFile.Close();
      return Failure;
    }
    added.under = EeDataWords(part, *keptEe);
  }
  FileWords fileWords(reader, std::move(added), {&part, request.regions});
  WordProgrammer words(device, console, part, programmer.report.regions);
  CalibrationKeeper keeper(programmer, part, socket.chip, request, words);
  if (!keeper.Resume() || !CheckProtection(device, console, part, socket.chip, keeper) ||
      (request.eraseFirst && !EraseWholeChip(device, console, part, keeper))) {
    device.LeaveRunning();
    platform.objectFile.Close();
    return Failure;
  }
  const int32_t programmingErrors =
      part.writeScheme == WriteScheme::EraseAndProgramWord
          ? ProgrammingPass(fileWords, words, console)
          : LaidProgrammingPass(fileWords, words, device, part, console, keeper, request.regions);
  Verified verified = VerifyPass(fileWords, words, device, part, console);
  platform.objectFile.Close();

  ReportConfiguration(device, console, part, verified.Osccal());
  bool protectedAsAsked = true;
  if (part.Protected(static_cast<uint16_t>(words.ConfigFromFile()))) {
    console.WriteLine("Code Protection requested by HEX file, protecting now...");
    // The protection may be the run's first write.
    protectedAsAsked =
        keeper.Save() &&
        ProtectAsAsked(device, console, part, keeper.ProtectionWord(words.ConfigFromFile()));
    // The protection wrote the configuration word after the verify's reading.
    verified.chip.reset();
  }
  // The last write is done: a calibration saved must read back now.
  const bool settled = keeper.Settle(verified.chip);
  device.LeaveRunning();
  // A word that failed in either pass, a protection not read back or a
  // calibration not settled is no success, whatever came after.
  if (programmingErrors != 0 || !protectedAsAsked || !settled || verified.outcome != Success) {
    return Failure;
  }
  return serial.Number() ? serial.Use(console, request.serial) : Success;
}

}  // namespace isp84
