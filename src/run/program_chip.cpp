#include <algorithm>

#include "device/configuration_report.h"
#include "device/word_programmer.h"
#include "hexfile/object_file_reader.h"
#include "link/device_commands.h"
#include "link/link.h"
#include "run/file_fit.h"
#include "run/laid_programming.h"
#include "run/modes.h"
#include "run/object_file_check.h"
#include "run/part_recognition.h"
#include "run/passes.h"
#include "run/run_outcome.h"
#include "text/format.h"
#include "timing/timing.h"

namespace isp84 {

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

  const PartInSocket socket = ReadPartInSocket(device, console, request);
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
      lockOut != file->configWords.end()) {
    platform.objectFile.Close();
    console.WriteLine("Config Word " + HexWordText(*lockOut) +
                      " runs the internal oscillator with MCLR off: entered VDD first, the chip "
                      "could never be programmed again; use a circuit with the VDD switch "
                      "(--vdd-switch), or --accept-lockout to take the risk, exiting.");
    return Failure;
  }
  CheckProtection(device, console, part, socket.chip);
  WordProgrammer words(device, console, part);
  const int32_t programmingErrors = part.writeScheme == WriteScheme::EraseAndProgramWord
                                        ? ProgrammingPass(reader, words, console)
                                        : LaidProgrammingPass(reader, words, device, part, console);
  const int verified = VerifyPass(reader, words, device, part, console);
  platform.objectFile.Close();

  ReportConfiguration(device, console, part);
  bool protectedAsAsked = true;
  if (part.Protected(static_cast<uint16_t>(words.ConfigFromFile()))) {
    console.WriteLine("Code Protection requested by HEX file, protecting now...");
    protectedAsAsked = ProtectAsAsked(device, console, part, words.ConfigFromFile());
  }
  device.LeaveRunning();
  // A word that failed in either pass, or a protection not read back, is no
  // success, whatever came after.
  if (programmingErrors != 0 || !protectedAsAsked) return Failure;
  return verified;
}

}  // namespace isp84
