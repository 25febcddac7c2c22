#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "hexfile/chip_image.h"
#include "sim/chip_commands.h"
#include "sim/chip_trace.h"
#include "sim/erase_sequence.h"
#include "sim/stuck_cells.h"

namespace isp84 {

enum class Mclr : uint8_t { Low, Supply, ProgrammingVoltage };

// What the chip has received, counted: for tests that check what a sequence
// sends, from the chip's side.
struct ChipRecord {
  std::array<int, 64> commands{};  // by command number
  int programmingEntries = 0;
};

// The chip in the socket as its serial programming mode shows it, behaving
// as the part of its contents says. The circuit tells it of every change of
// its MCLR and clock pins, with the simulated time; times never go back. A
// sequence that breaks one of the part's rules changes no cell and says so
// in the trace, so the programmer's own verify catches it.
class SimChip {
 public:
  // The chip decodes a command in this time after its last falling clock
  // edge; the clock must not rise sooner (Tdly1 and Tdly2, DS30262E Table 5-1).
  static constexpr int64_t CommandDecodeTime = 1'000;  // nanoseconds

  // Stuck cells take their values at once. trace may be null.
  SimChip(const ChipContents& contents, const StuckCells& stuck, ChipTrace* trace);

  void MclrChanged(int64_t now, Mclr level, bool clockHigh, bool dataHigh);
  // The board's switched VDD. Off, the chip does nothing; on, it enters
  // programming mode where MCLR already stands at Vpp with clock and data
  // low (Vpp first), else it runs its own program. Switched off to
  // offVolts at or above its power-on reset level, the chip keeps its state
  // and the rise after it is no power-up.
  void PowerChanged(int64_t now, bool on, bool clockHigh, bool dataHigh, double offVolts = 0);
  void ClockRose(int64_t now);
  void ClockFell(int64_t now, bool dataHigh);

  bool drivesData() const { return driving_; }
  bool drivenLevel() const { return drivenLevel_; }

  // Brings the chip up to now: decodes a command whose decode time has passed
  // and commits a programming cycle that has run its time.
  void Settle(int64_t now);
  // Power goes: a programming cycle that has not run its time is lost.
  void PowerDown(int64_t now);
  const ChipContents& contents() const { return contents_; }
  const ChipRecord& record() const { return record_; }

 private:
  // DataIgnored: the frame of a command the chip lost.
  enum class Transfer : uint8_t { Command, DataIn, DataOut, DataIgnored };
  struct Cycle {
    enum class Kind : uint8_t { None, Write, RowWrite, BulkErase, ChipErase };
    Kind kind = Kind::None;
    int64_t begun = 0;
    int64_t duration = 0;
    uint16_t address = 0;
    std::optional<ChipCell> cell;  // Write: empty where the address has no cell
    uint16_t value = 0;
    bool programOnly = false;  // Write, RowWrite: the cells are not erased first
    // Externally timed: it runs until End Programming, which must come no
    // sooner than duration after it began.
    bool endsByCommand = false;
    Region erased = Region::ProgramMemory;  // BulkErase
    bool idsToo = false;                    // BulkErase of program memory
    std::size_t rowFirst = 0;               // RowWrite: the first cell's index
    std::size_t rowCells = 0;
    Region rowRegion = Region::ProgramMemory;
    std::array<uint16_t, 8> rowValues{};
  };

  // sim_chip.cpp: the pins and the serial transfers.
  void EnterProgrammingMode(int64_t now);
  void LeaveProgrammingMode(int64_t now);
  // Out of programming mode and powered: the chip runs by the word it holds.
  void TakeConfiguration(int64_t now);
  bool RunsWithMclrOff() const;
  void LoseCommand(int64_t now);
  void Execute(int64_t at);
  void FinishLoad(int64_t now, uint16_t data);
  void StartRead(int64_t at, uint16_t value);
  void DriveReadBit();

  // sim_chip_cells.cpp: the cells, as programming cycles, erases and reads reach them.
  void BeginCycle(int64_t at, ChipOperation operation);
  void BeginErase(int64_t at, EraseKind erase);
  // The PIC16F87xA's commands 8 and 24: a row of latches, a configuration
  // word or an EE byte.
  void BeginRowCycle(int64_t at, bool programOnly);
  // The command that comes while an externally timed cycle runs.
  void EndExternalCycle(int64_t at);
  bool EraseAllowed(int64_t at, EraseKind erase);
  void Commit(int64_t at);
  void Spoil(int64_t now);
  void Write(int64_t at, ChipCell cell, uint16_t value, bool programOnly);
  void Erase(Region region);
  void EraseChip(int64_t at, uint16_t address);
  bool Protected() const;
  bool CodeProtected() const;  // program memory reads 0 and takes no write
  bool DataProtected() const;  // EE data likewise
  bool Is(SiliconFamily family) const { return part_.silicon.family == family; }
  // Bulk erases that run by themselves and take the configuration word.
  bool ErasesAlone() const { return Is(SiliconFamily::Pic16f62xa) || Is(SiliconFamily::Pic12f6xx); }
  uint16_t ReadProgram() const;
  uint16_t ReadEeprom() const;

  void Note(int64_t now, const char* format, ...) __attribute__((format(printf, 3, 4)));

  const Part& part_;
  ChipContents contents_;
  StuckCells stuck_;
  ChipTrace* trace_;
  ChipRecord record_;

  Mclr mclr_ = Mclr::Supply;  // the chip's own board powers it up running
  bool powered_ = true;
  // The configuration word the chip runs by: taken at power-up, and when it
  // leaves programming mode powered, as it then starts its program (DS41204G
  // 3.0, p.12).
  uint16_t configInForce_;
  bool programming_ = false;
  uint16_t counter_ = 0;
  uint16_t programLatch_ = BlankWord;
  uint8_t eepromLatch_ = BlankEepromByte;
  bool eepromLoadedLast_ = false;
  // The PIC16F87xA's eight program data latches, by the counter's low bits,
  // and the loads since the last cycle.
  std::array<uint16_t, 8> rowLatches_{};
  int loadsSinceCycle_ = 0;
  // A load since the last begin programming, and its data frame's 14 bits.
  bool loaded_ = false;
  uint16_t loadedData_ = BlankWord;
  EraseSequence erases_;
  Cycle cycle_;

  Transfer transfer_ = Transfer::Command;
  int command_ = 0;
  ChipOperation operation_ = ChipOperation::Unknown;
  // The time of the last bit of a command still being decoded.
  std::optional<int64_t> decoding_;
  int bits_ = 0;
  uint32_t shift_ = 0;
  bool driving_ = false;
  bool drivenLevel_ = false;
};

}  // namespace isp84
