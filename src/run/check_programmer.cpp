#include <string>

#include "chip/circuit_lines.h"
#include "device/calibration_read.h"
#include "run/modes.h"
#include "run/part_recognition.h"
#include "run/read_chip.h"
#include "run/run_outcome.h"
#include "text/format.h"

namespace isp84 {
namespace {

// Long enough for 4000 changes of a working oscillator.
constexpr int64_t OscillatorWindowMicroseconds = 10'000;
// Polling through a slow port can miss changes: only far too few fail.
constexpr int64_t SlowestKilohertz = 20;
constexpr int64_t FastestKilohertz = 400;
constexpr unsigned PollsBetweenClockReadings = 64;

void Line(Console& console, std::string_view label, const std::string& text) {
  std::string line(label);
  line.resize(20, ' ');
  console.WriteLine(line + text);
}

// The oscillator's frequency from its changes over the window; a
// description of what is wrong, or empty, in problem.
bool CheckOscillator(Programmer& programmer, std::string& problem) {
  Port& port = programmer.platform.port;
  Clock& clock = programmer.platform.clock;
  uint8_t level = port.ReadStatus() & OscillatorStatus;
  int64_t changes = 0;
  const int64_t start = clock.MonotonicMicroseconds();
  int64_t now = start;
  for (unsigned polls = 1; now - start < OscillatorWindowMicroseconds; ++polls) {
    const uint8_t seen = port.ReadStatus() & OscillatorStatus;
    if (seen != level) ++changes;
    level = seen;
    if (polls % PollsBetweenClockReadings == 0) now = clock.MonotonicMicroseconds();
  }
  const int64_t kilohertz = changes * 1'000 / 2 / (now - start);
  if (changes == 0) {
    problem = std::string("stuck ") + (level != 0 ? "high" : "low") +
              ": no square wave on pin 12; check the 200 kHz oscillator, its supply and its "
              "wire to the port";
    return false;
  }
  const std::string measured = std::to_string(kilohertz) + " kHz";
  if (kilohertz < SlowestKilohertz || kilohertz > FastestKilohertz) {
    problem = measured + ", far from 200 kHz: check the oscillator's parts";
    return false;
  }
  Line(programmer.console, "Oscillator:", measured);
  return true;
}

// The data line read with the chip held in reset, where it drives nothing.
bool DataLineReads(Programmer& programmer, uint8_t value) {
  programmer.link.WriteData(value);
  programmer.timing.TimedWait(1);
  return (programmer.platform.port.ReadStatus() & DataLineStatus) != 0;
}

bool CheckDataLine(Programmer& programmer, std::string& problem) {
  const bool low = DataLineReads(programmer, ResetLowValue);
  const bool high = DataLineReads(programmer, ResetDataHighValue);
  const bool released = DataLineReads(programmer, ResetReleasedValue);
  programmer.link.WriteData(RunValue);
  if (low && high && released) {
    problem =
        "reads high whatever is driven: check the data driver and the wire from pin 2 "
        "through RB7 to pin 10";
  } else if (!low && !high && !released) {
    problem =
        "reads low whatever is driven: something holds it low; check RB7, the pull-up "
        "and the wire to pin 10";
  } else if (low || !high) {
    problem = "does not follow the data bit: check the data driver on pin 2";
  } else if (!released) {
    problem = "reads low when released: check the pull-up on RB7";
  } else {
    Line(programmer.console, "Data line:", "follows 0 and 1, high when released");
    return true;
  }
  return false;
}

// Where a setting came from, after its value.
std::string FromOrigin(const std::string& origin) {
  if (origin == "default") return ", the default";
  return ", from " + (origin == "command line" ? "the command line" : origin);
}

}  // namespace

int CheckProgrammer(Programmer& programmer, const Request& request) {
  Console& console = programmer.console;
  Line(console, "Port:", programmer.platform.portName + FromOrigin(request.origins.port));
  Line(console, "VDD switch:",
       (request.vddSwitch ? "on D6" : "none") + FromOrigin(request.origins.vddSwitch));
  std::string problem;
  if (!CheckOscillator(programmer, problem)) {
    Line(console, "Oscillator:", problem);
    return Failure;
  }
  if (!CheckDataLine(programmer, problem)) {
    Line(console, "Data line:", problem);
    return Failure;
  }
  const ChipIdentity chip = ReadChipIdentity(programmer.device, request);
  Line(console, "Chip answers:",
       "Device ID " + HexWordText(chip.deviceId) + ", Config Word " + HexWordText(chip.configWord));
  programmer.report.chip = chip;
  const Part* part = RecognisePart(request.part, chip, problem);
  programmer.report.part = part;
  const std::string line = part ? DeviceTypeLine(*part, chip) : problem;
  if (!line.empty()) console.WriteLine(line);
  if (part == nullptr) return Failure;
  programmer.device.UseWaitsOf(*part, request.vddSwitch);
  if (chip.deviceId == BlankWord && chip.configWord == BlankWord) {
    console.WriteLine("Check done:         every word reads 3FFF.");
    ExplainBlankOrEmpty(console);
    return BlankOrEmpty;
  }
  if (part->calibration) {
    const CalibrationReading reading = ReadCalibration(programmer.device, *part->calibration);
    Line(console, "OSCCAL:",
         reading.deviceId == chip.deviceId ? OsccalText(reading.values.osccal)
                                           : "not read: the chip fell out of step (its ID read " +
                                                 HexWordText(reading.deviceId) + ")");
    programmer.device.LeaveRunning();
  }
  console.WriteLine("Check done:         the programmer and the chip answer.");
  return Success;
}

}  // namespace isp84
