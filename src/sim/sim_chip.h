#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "hexfile/chip_image.h"
#include "sim/chip_trace.h"
#include "sim/stuck_cells.h"

namespace isp84 {

enum class Mclr : uint8_t { Low, Supply, ProgrammingVoltage };

// What the chip has received, counted: for tests that check what a sequence
// sends, from the chip's side.
struct ChipRecord {
  std::array<int, 64> commands{};  // by command number
  int programmingEntries = 0;
};

// The chip in the socket as its serial programming mode shows it. The circuit tells it
// of every change of its MCLR and clock pins, with the simulated time; times
// never go back.
class SimChip {
 public:
  static constexpr int64_t ProgrammingTime = 10'000'000;  // nanoseconds

  // Stuck cells take their values at once. trace may be null.
  SimChip(const ChipContents& contents, const StuckCells& stuck, ChipTrace* trace);

  void MclrChanged(int64_t now, Mclr level, bool clockHigh, bool dataHigh);
  void ClockRose(int64_t now);
  void ClockFell(int64_t now, bool dataHigh);

  bool drivesData() const { return driving_; }
  bool drivenLevel() const { return drivenLevel_; }

  // Commits a programming cycle that has run its time.
  void Settle(int64_t now);
  // Power goes: a programming cycle that has not run its time is lost.
  void PowerDown(int64_t now);
  const ChipContents& contents() const { return contents_; }
  const ChipRecord& record() const { return record_; }

 private:
  enum class Transfer : uint8_t { Command, DataIn, DataOut };
  // How far the erase sequences have come: 9, or 1 then 7, arm the next 8.
  enum class Armed : uint8_t { Nothing, AfterOne, ChipErase, BulkErase };
  struct Cycle {
    enum class Kind : uint8_t { None, Write, BulkErase, ChipErase };
    Kind kind = Kind::None;
    int64_t begun = 0;
    uint16_t address = 0;
    std::optional<ChipCell> cell;  // Write: empty where the address has no cell
    uint16_t value = 0;
  };

  void EnterProgrammingMode(int64_t now);
  void LeaveProgrammingMode(int64_t now);
  void Execute(int64_t now);
  void FinishLoad(int64_t now, uint16_t data);
  void StartRead(int64_t now, uint16_t value);
  void BeginCycle(int64_t now, Armed armed);
  void Commit(int64_t at);
  void Spoil(int64_t now);
  void Write(int64_t at, ChipCell cell, uint16_t value);
  void Erase(Region region);

  bool Protected() const;
  // Where program data goes at the counter: program memory, an ID or the configuration word.
  std::optional<ChipCell> ProgramCell() const;
  ChipCell EepromCell() const;
  uint16_t ReadProgram() const;
  uint16_t ReadEeprom() const;

  void Note(int64_t now, const char* format, ...) __attribute__((format(printf, 3, 4)));

  const Part& part_;
  ChipContents contents_;
  StuckCells stuck_;
  ChipTrace* trace_;
  ChipRecord record_;

  bool programming_ = false;
  uint16_t counter_ = 0;
  uint16_t programLatch_ = BlankWord;
  uint8_t eepromLatch_ = BlankEepromByte;
  bool eepromLoadedLast_ = false;
  Armed armed_ = Armed::Nothing;
  Cycle cycle_;

  Transfer transfer_ = Transfer::Command;
  int command_ = 0;
  int bits_ = 0;
  uint32_t shift_ = 0;
  bool driving_ = false;
  bool drivenLevel_ = false;
};

}  // namespace isp84
