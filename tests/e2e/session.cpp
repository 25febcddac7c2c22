#include "e2e/session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/counter_file.h"
#include "run/isp84_command_line.h"
#include "run/run.h"
#include "testing/memory_file_writer.h"
#include "testing/memory_object_file.h"
#include "testing/scratch_directory.h"
#include "testing/sim_run.h"

namespace isp84::testing {
namespace {

// The session's port, keeping the last value written to its data register.
class WatchedPort final : public Port {
 public:
  explicit WatchedPort(Port& port) : port_(port) {}

  void WriteData(uint8_t value) override {
    port_.WriteData(value);
    lastData = value;
  }
  uint8_t ReadStatus() override { return port_.ReadStatus(); }

  uint8_t lastData = 0;

 private:
  Port& port_;
};

// The chip as its image file holds it.
ChipContents ChipInImage(const Part& part, const std::string& text) {
  std::string error;
  const std::optional<ChipContents> chip = ParseChipImage(part, text, error);
  EXPECT_TRUE(chip.has_value()) << error;
  return chip.value_or(ChipContents(part));
}

}  // namespace

SessionResult RunOnCircuit(const CircuitRun& run, ObjectFile& objectFile, FileWriter& files,
                           const std::optional<ChipContents>& chip, SimSettings settings,
                           StateFiles* state) {
  // The chip goes in and out through its image file, as with isp84-sim --chip.
  const ScratchDirectory directory;
  if (chip) {
    directory.Write("chip.hex", ChipImageText(*chip));
    settings.socket = chip->part;
  }
  settings.chipFile = directory.File("chip.hex");

  MemoryConsole console;
  SessionResult result;
  const SimRunOutcome outcome = RunSimulated(
      {.settings = settings,
       .console = &console,
       .objectFile = &objectFile,
       .files = &files,
       .state = state},
      [&](const Platform& platform) {
        WatchedPort port(platform.port);
        const int exitCode = run({port, platform.clock, platform.stop, platform.console,
                                  platform.objectFile, platform.files, platform.state});
        result.lastData = port.lastData;
        return exitCode;
      });
  EXPECT_EQ(outcome.error, "");
  result.exitCode = outcome.exitCode;
  result.simulatedNanoseconds = outcome.nanoseconds;
  result.screen = console.screen();
  result.raw = console.raw();
  result.chip = ChipInImage(*settings.socket, directory.Read("chip.hex"));
  return result;
}

SessionResult RunSession(ObjectFile& file, FileWriter& files,
                         const std::vector<std::string>& arguments,
                         const std::optional<ChipContents>& chip, SimSettings settings) {
  // The command line as isp84 parses it.
  const Isp84CommandLine line = ParseIsp84CommandLine(arguments);
  EXPECT_EQ(line.action, CommandLine::Action::Run) << line.error;
  RunReport report;
  std::optional<CounterFile> counter;
  if (line.request.serial.counterFile) counter.emplace(*line.request.serial.counterFile);
  SessionResult result = RunOnCircuit(
      [&](const Platform& circuit) {
        Platform platform = circuit;
        if (counter) platform.serials = &*counter;
        return RunProgrammer(platform, line.request, report);
      },
      file, files, chip, std::move(settings));
  result.report = report;
  return result;
}

SessionResult RunSession(ObjectFile& file, const std::vector<std::string>& arguments,
                         const std::optional<ChipContents>& chip, SimSettings settings) {
  MemoryFileWriter unwritten;
  return RunSession(file, unwritten, arguments, chip, std::move(settings));
}

SessionResult RunSession(const std::optional<std::string>& objectFile,
                         const std::optional<ChipContents>& chip, SimSettings settings) {
  MemoryObjectFile file(objectFile.value_or(""), TestFileDate);
  std::vector<std::string> arguments;
  if (objectFile) arguments.push_back("test");
  SessionResult result = RunSession(file, arguments, chip, std::move(settings));
  result.fileLeftOpen = file.isOpen();
  return result;
}

SessionResult RunIsp84(const std::vector<std::string>& arguments, const std::string& objectFile,
                       const ChipContents& chip, SimSettings settings) {
  MemoryObjectFile file(objectFile, TestFileDate);
  return RunSession(file, arguments, chip, std::move(settings));
}

std::vector<std::string> ChipEvents(const std::string& trace) {
  std::vector<std::string> events;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    events.push_back(line.substr(line.find(" ms  ") + 5));
  }
  return events;
}

std::string ExampleFile(const std::string& name) {
  std::stringstream text;
  text << std::ifstream(std::string(ISP84_EXAMPLES_DIR) + "/" + name, std::ios::binary).rdbuf();
  EXPECT_FALSE(text.str().empty()) << name;
  return text.str();
}

std::string StartScreen() {
  return "\n"
         "isp84 " ISP84_VERSION
         " - PIC16C84 in-system programmer\n"
         "Programs a PIC16C84 in its own circuit through the parallel port\n"
         "\n"
         "Delay loop cal:     1.0\n";
}

std::string HexLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

SessionResult RunIsp84(const std::vector<std::string>& arguments, const std::string& objectFile,
                       const ChipContents& chip, StateFiles& state, SimSettings settings) {
  MemoryObjectFile file(objectFile, TestFileDate);
  MemoryFileWriter files;
  const Isp84CommandLine line = ParseIsp84CommandLine(arguments);
  return RunOnCircuit(
      [&](const Platform& platform) { return RunProgrammer(platform, line.request); }, file, files,
      chip, std::move(settings), &state);
}

}  // namespace isp84::testing
