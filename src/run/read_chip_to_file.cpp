#include <algorithm>
#include <optional>

#include "device/configuration_report.h"
#include "hexfile/chip_image.h"
#include "link/device_commands.h"
#include "link/link.h"
#include "platform/printable_text.h"
#include "run/modes.h"
#include "run/part_recognition.h"
#include "run/read_chip.h"
#include "run/run_outcome.h"
#include "run/text_checksum.h"
#include "text/format.h"
#include "timing/timing.h"

namespace isp84 {
namespace {

void PrintRefusal(Console& console) {
  console.WriteLine("Output file already exists, use --force to replace it, exiting.");
}

// A device, a FIFO or a link under the name is never replaced, --force or not.
void PrintIrreplaceable(Console& console) {
  console.WriteLine("Output file is not a regular file, it will not be replaced, exiting.");
}

// Replaces the progress line.
void PrintSummary(const ChipContents& chip, int32_t checksum, Console& console) {
  const auto blankWords = std::ranges::count(chip.program, BlankWord);
  console.RestartLine();
  console.WriteLine("Code Checksum:      " + HexWordText(checksum));
  console.WriteLine("Blank words:        " + std::to_string(blankWords) + " of " +
                    std::to_string(chip.program.size()));
}

}  // namespace

int ReadChipToFile(Programmer& programmer, const Request& request) {
  const Platform& platform = programmer.platform;
  Console& console = programmer.console;
  DeviceCommands& device = programmer.device;
  const std::string& path = *request.file;
  const Overwrite overwrite = request.overwrite;

  console.WriteLine("Output file:        " + PrintableText(path));
  if (!platform.files.Replaceable(path)) {
    PrintIrreplaceable(console);
    return Failure;
  }
  if (overwrite == Overwrite::Refuse && platform.files.Exists(path)) {
    PrintRefusal(console);
    return Failure;
  }

  const PartInSocket socket = ReadPartInSocket(programmer, request);
  if (socket.part == nullptr) return Failure;
  const Part& part = *socket.part;
  if (part.Protected(socket.chip.configWord)) {
    console.WriteLine("Code protected part: program memory and EE data read as zeros.");
  }
  const std::optional<ChipReading> reading = ReadChip(device, part, ReadingProgress(console));
  if (!reading) {
    device.LeaveRunning();
    ReportNeverAlike(console, "Read done:          ");
    console.WriteLine("No file written.");
    return Failure;
  }
  const std::string image = ChipImageText(reading->chip, request.regions);
  programmer.report.file = path;
  programmer.report.checksum = TextChecksum(image, part);
  PrintSummary(reading->chip, *programmer.report.checksum, console);
  // Leaves the chip running.
  ReportConfiguration(device, console, part, OsccalIn(reading->chip));

  // Only now, with the chip done with: a read that fails leaves no file.
  const std::error_code written = platform.files.Write(path, image, overwrite);
  if (written == std::errc::file_exists) {
    PrintRefusal(console);
    return Failure;
  }
  if (written == std::errc::not_supported) {
    PrintIrreplaceable(console);
    return Failure;
  }
  if (written) {
    console.WriteLine("Could not write the output file: " + written.message() + ", exiting.");
    return Failure;
  }
  console.WriteLine("Output file written.");
  if (!reading->answered) {
    console.WriteLine("Every cell reads blank and no device ID answered.");
    ExplainBlankOrEmpty(console);
    return BlankOrEmpty;
  }
  return Success;
}

}  // namespace isp84
