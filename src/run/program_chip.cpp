#include "device/configuration_report.h"
#include "device/word_programmer.h"
#include "hexfile/object_file_reader.h"
#include "link/device_commands.h"
#include "link/link.h"
#include "run/file_fit.h"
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

  const PartInSocket socket = ReadPartInSocket(device, console, request.part);
  if (socket.part == nullptr || !FileFits(*file, *socket.part, console)) {
    platform.objectFile.Close();
    return Failure;
  }
  const Part& part = *socket.part;
  CheckProtection(device, console, part, socket.chip);
  WordProgrammer words(device, console, part);
  ProgrammingPass(reader, words, console);
  const int32_t verifyErrors = VerifyPass(reader, words, console);
  platform.objectFile.Close();

  ReportConfiguration(device, console, part);
  if (part.Protected(static_cast<uint16_t>(words.ConfigFromFile()))) {
    console.WriteLine("Code Protection requested by HEX file, protecting now...");
    device.ProtectDevice(part, words.ConfigFromFile());
  }
  device.LeaveRunning();
  // A chip that does not hold the file is no success, whatever came before.
  return verifyErrors == 0 ? Success : Failure;
}

}  // namespace isp84
