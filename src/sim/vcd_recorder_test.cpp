#include "sim/vcd_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "sim/sim_session.h"
#include "testing/child_process.h"
#include "testing/scratch_directory.h"
#include "testing/serial_driver.h"

namespace isp84 {
namespace {

using testing::ScratchDirectory;
using testing::SerialDriver;

constexpr uint32_t LoadProgramData = 2;
constexpr uint32_t ReadProgramData = 4;
constexpr uint32_t BeginProgramming = 8;

TEST(VcdRecorder, WritesALineOnlyWhenItChanges) {
  const ScratchDirectory directory;
  std::string error;
  auto recorder = VcdRecorder::Open(directory.File("lines.vcd"), error);
  ASSERT_TRUE(recorder) << error;

  recorder->DataWritten(1'000, 0xE4);  // data release and run
  recorder->StatusRead(2'000, 0x60);   // the first read gives both status lines
  recorder->StatusRead(3'000, 0x60);
  recorder->DataWritten(3'500, 0xE4);
  recorder->DataWritten(4'000, 0xE6);  // the clock rises ...
  recorder->StatusRead(4'000, 0x40);   // ... as the oscillator falls
  ASSERT_TRUE(recorder->Close(9'000, error)) << error;

  const std::string dump = directory.Read("lines.vcd");
  EXPECT_TRUE(
      dump.ends_with("$dumpvars\n0!\n0\"\n0#\n0%\n0&\n0'\nx(\nx)\n$end\n"
                     "#1000\n1#\n1'\n"
                     "#2000\n1(\n1)\n"
                     "#4000\n1\"\n0(\n"
                     "#9000\n"))
      << dump;
}

TEST(VcdRecorder, AFileThatCannotBeCreatedIsReported) {
  const ScratchDirectory directory;
  std::string error;
  EXPECT_FALSE(VcdRecorder::Open(directory.File("missing/lines.vcd"), error));
  EXPECT_NE(error.find("missing/lines.vcd"), std::string::npos) << error;
}

bool SigrokInstalled() {
  return testing::RunChild({{"sigrok-cli", "--version"}}).exitCode == 0;
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> fields;
  std::stringstream stream(text);
  for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
  return fields;
}

// The levels of the channels as sigrok-cli reads them from the dump, in the
// order asked for: one string of '0' and '1' per change.
std::vector<std::string> SigrokStates(const std::string& dump,
                                      const std::vector<std::string>& channels) {
  std::string list;
  for (const std::string& channel : channels) list += (list.empty() ? "" : ",") + channel;
  // Idle stretches are compressed: at 1 ns per sample a wait of 100 ms
  // would otherwise be a hundred million rows.
  const testing::ChildEnd sigrok =
      testing::RunChild({{"sigrok-cli", "-I", "vcd:compress=10", "-i", dump, "-C", list, "-O",
                          "csv:header=false:label=channel"}});
  std::vector<std::string> states;
  // sigrok-cli keeps the dump's order of the channels; the label row names it.
  std::vector<std::size_t> columns;
  std::istringstream rows(sigrok.out);
  for (std::string row; std::getline(rows, row);) {
    const std::vector<std::string> fields = Split(row.substr(0, row.find('\r')));
    if (columns.empty()) {
      for (const std::string& channel : channels) {
        columns.push_back(static_cast<std::size_t>(
            std::find(fields.begin(), fields.end(), channel) - fields.begin()));
      }
      if (columns.back() == fields.size()) columns.clear();  // not the label row yet
      continue;
    }
    std::string state;
    for (std::size_t column : columns) state += column < fields.size() ? fields[column] : "?";
    if (states.empty() || states.back() != state) states.push_back(state);
  }
  return states;
}

struct Pulse {
  bool bit;
  bool released;  // the chip drove the bit
};

// Every clock pulse as the chip takes it at the falling edge: the PC's data
// bit, or with the line released, the level the PC read back.
std::vector<Pulse> Pulses(const std::vector<std::string>& states) {
  enum { Clock, Data, Release, DataLine };
  std::vector<Pulse> pulses;
  for (std::size_t i = 1; i < states.size(); ++i) {
    const std::string& before = states[i - 1];
    if (before[Clock] != '1' || states[i][Clock] != '0') continue;
    const bool released = before[Release] == '1';
    pulses.push_back({(released ? before[DataLine] : before[Data]) == '1', released});
  }
  return pulses;
}

// The bits of count pulses from first on, least significant first.
uint32_t Bits(const std::vector<Pulse>& pulses, std::size_t first, std::size_t count) {
  uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value |= uint32_t{pulses.at(first + i).bit} << i;
  return value;
}

// Who drove each pulse's bit: 'P' the PC, 'C' the chip.
std::string Drivers(const std::vector<Pulse>& pulses) {
  std::string drivers;
  for (const Pulse& pulse : pulses) drivers += pulse.released ? 'C' : 'P';
  return drivers;
}

TEST(VcdRecorder, SigrokReadsTheCommandsAndFramesBackFromASessionDump) {
  if (!SigrokInstalled()) GTEST_SKIP() << "sigrok-cli is not installed";
  const ScratchDirectory directory;
  SimSettings settings;
  settings.vcdFile = directory.File("session.vcd");
  std::string error;
  auto session = SimSession::Create(settings, error);
  ASSERT_TRUE(session) << error;
  SerialDriver driver(session->port(), session->clock());
  driver.EnterProgramMode();
  driver.Load(LoadProgramData, 0x2805);
  driver.Program();
  ASSERT_EQ(driver.Read(ReadProgramData), 0x2805);
  ASSERT_TRUE(session->Finish(error)) << error;

  const std::vector<Pulse> pulses =
      Pulses(SigrokStates(settings.vcdFile, {"clock", "data", "data_release", "data_line"}));
  // Command 2 and its frame, command 8, command 4 and the frame the chip sends.
  ASSERT_EQ(Drivers(pulses), std::string(6 + 16 + 6 + 6, 'P') + std::string(16, 'C'));
  const uint32_t frame = 0x2805 << 1;  // between a start and a stop bit 0
  EXPECT_EQ(Bits(pulses, 0, 6), LoadProgramData);
  EXPECT_EQ(Bits(pulses, 6, 16), frame);
  EXPECT_EQ(Bits(pulses, 22, 6), BeginProgramming);
  EXPECT_EQ(Bits(pulses, 28, 6), ReadProgramData);
  // The chip drives only the word: its start and stop bits are the pull-up's 1.
  EXPECT_EQ(Bits(pulses, 34, 16), 0x8001 | frame);
}

}  // namespace
}  // namespace isp84
