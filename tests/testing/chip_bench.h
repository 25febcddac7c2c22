#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "hexfile/chip_image.h"
#include "sim/chip_trace.h"
#include "sim/oscillator.h"
#include "sim/sim_chip.h"
#include "sim/sim_circuit.h"
#include "sim/sim_clock.h"
#include "sim/stuck_cells.h"
#include "testing/scratch_directory.h"
#include "testing/serial_driver.h"

namespace isp84 {

// For tests: the commands by number (DS30262E Tables 2-1 and 2-2).
enum BenchCommand : int {
  LoadConfiguration = 0,
  EraseStepOne = 1,
  LoadProgramData = 2,
  LoadEepromData = 3,
  ReadProgramData = 4,
  ReadEepromData = 5,
  IncrementAddress = 6,
  EraseStepTwo = 7,
  BeginProgramming = 8,
  BulkEraseProgram = 9,
  BulkEraseEeprom = 11,
  BeginProgrammingOnly = 24,
};

// For tests: a part named in a test's name.
inline void PrintTo(const Part* part, std::ostream* out) {
  *out << part->name;
}

// For tests: a chip of the part with no cell blank, unprotected: every
// write and erase shows.
inline ChipContents Filled(const Part& part) {
  ChipContents contents(part);
  for (std::size_t i = 0; i < contents.program.size(); ++i) {
    contents.program[i] = static_cast<uint16_t>(0x1000 + i);
  }
  contents.ids = {0x0001, 0x0002, 0x0003, 0x0004};
  for (std::size_t i = 0; i < contents.eeprom.size(); ++i) {
    contents.eeprom[i] = static_cast<uint8_t>(0x40 + i);
  }
  contents.config = static_cast<uint16_t>(part.config.implemented & ~0x0008);  // timer bit flipped
  return contents;
}

// For tests: the same chip code-protected, every protection bit clear.
inline ChipContents ProtectedChip(ChipContents contents) {
  contents.config &= static_cast<uint16_t>(~contents.part->config.protection);
  return contents;
}

// For tests: a chip of any part in the circuit, driven as the programmer
// drives it, with its trace.
struct ChipBench {
  explicit ChipBench(const ChipContents& start = ChipContents(),
                     const std::map<int32_t, uint16_t>& stuck = {})
      : trace(OpenTrace(directory)),
        oscillator(OscillatorMode{}),
        chip(start, StuckCells(*start.part, stuck), trace.get()),
        circuit(clock, oscillator, &chip),
        driver(circuit, clock) {}

  ChipContents contents() {
    chip.Settle(clock.nanoseconds());
    return chip.contents();
  }
  // Enters programming mode and moves the address counter to a word address
  // of program memory or the configuration space.
  void MoveTo(int32_t address) {
    driver.EnterProgramMode();
    if (address >= ConfigurationSpace) {
      driver.Load(LoadConfiguration, 0);
      address -= ConfigurationSpace;
    }
    driver.Increment(address);
  }
  // The chip's trace so far; it ends the trace.
  std::string Trace() {
    std::string error;
    EXPECT_TRUE(trace->Close(error)) << error;
    return directory.Read("chip.trace");
  }

  testing::ScratchDirectory directory;
  std::unique_ptr<ChipTrace> trace;
  SimClock clock;
  Oscillator oscillator;
  SimChip chip;
  SimCircuit circuit;
  testing::SerialDriver driver;

 private:
  static std::unique_ptr<ChipTrace> OpenTrace(const testing::ScratchDirectory& directory) {
    std::string error;
    auto trace = ChipTrace::Open(directory.File("chip.trace"), error);
    EXPECT_TRUE(trace) << error;
    return trace;
  }
};

}  // namespace isp84
