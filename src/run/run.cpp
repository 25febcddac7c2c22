#include "run/run.h"

#include "device/configuration_report.h"
#include "device/word_programmer.h"
#include "hexfile/object_checksum.h"
#include "hexfile/object_file_reader.h"
#include "link/device_commands.h"
#include "link/link.h"
#include "run/object_file_name.h"
#include "run/part_recognition.h"
#include "run/passes.h"
#include "run/run_outcome.h"
#include "run/start_run.h"
#include "text/format.h"
#include "timing/timing.h"

namespace isp84 {
namespace {

// Opens the file, shows its name, date and checksum. False, with the
// reason printed, when the run cannot go on.
bool CheckObjectFile(const std::string& argument, ObjectFile& file, ObjectFileReader& reader,
                     Console& console) {
  console.WriteLine("Object file:        " + ObjectFileName(argument));
  if (!file.Open(ObjectFileCandidates(argument))) {
    console.WriteLine("Could not open the object file, exiting.");
    return false;
  }
  console.WriteLine("File Dated:         " + FileDateText(file.LastWriteDate()));
  const int32_t checksum = ObjectChecksum(reader);
  if (checksum < 0) {
    console.WriteLine("Bad Hex file, exiting");
    file.Close();
    return false;
  }
  console.WriteLine("Code Checksum:      " + HexWordText(checksum));
  return true;
}

int Run(const Platform& platform, const Request& request) {
  Console& console = platform.console;
  Timing timing(platform.clock);
  Link link(platform.port, platform.clock, timing, console);
  DeviceCommands device(link, timing, console);

  StartRun(link, timing, console);

  if (!request.file) {
    console.WriteLine("No HEX file name specified, do a reset cycle...");
    link.ResetCycle();
    return Success;
  }

  ObjectFileReader reader(platform.objectFile);
  if (!CheckObjectFile(*request.file, platform.objectFile, reader, console)) return Failure;

  const PartInSocket socket = ReadPartInSocket(device, console, request.part);
  if (socket.part == nullptr) {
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

}  // namespace

int RunProgrammer(const Platform& platform, const Request& request) {
  return ExitCodeOf([&] { return Run(platform, request); });
}

}  // namespace isp84
