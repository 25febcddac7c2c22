#pragma once

#include <map>

#include "device/word_programmer.h"
#include "link/device_commands.h"
#include "link/link.h"
#include "sim/oscillator.h"
#include "sim/sim_chip.h"
#include "sim/sim_circuit.h"
#include "sim/sim_clock.h"
#include "testing/fake_stop_request.h"
#include "testing/memory_console.h"
#include "timing/timing.h"

namespace isp84::testing {

// The programmer's device operations wired to a simulated chip, with what
// the chip has received counted from here on.
struct ProgrammerOnChip {
  explicit ProgrammerOnChip(const ChipContents& start = ChipContents(),
                            const std::map<int32_t, uint16_t>& stuck = {})
      : oscillator(OscillatorMode{}),
        chip(start, StuckCells(*start.part, stuck), nullptr),
        circuit(clock, oscillator, &chip) {}

  // Forgets what was received and printed so far.
  void StartCounting() {
    counted = chip.record();
    console = MemoryConsole();
  }
  int Received(int command) const {
    const auto index = static_cast<std::size_t>(command);
    return chip.record().commands[index] - counted.commands[index];
  }
  int Entries() const { return chip.record().programmingEntries - counted.programmingEntries; }
  int CommandsReceived() const {
    int total = 0;
    for (int command = 0; command < 64; ++command) total += Received(command);
    return total;
  }
  ChipContents contents() {
    chip.Settle(clock.nanoseconds());
    return chip.contents();
  }

  SimClock clock;
  Oscillator oscillator;
  SimChip chip;
  SimCircuit circuit;
  FakeStopRequest stop;
  Timing timing{clock, stop};
  MemoryConsole console;
  Link link{circuit, clock, stop, timing, console};
  const Part& part{*chip.contents().part};
  DeviceCommands device{link, timing, console};
  RegionTallies tallies{};
  WordProgrammer words{device, console, part, tallies};
  ChipRecord counted;
};

}  // namespace isp84::testing
