#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace isp84 {

// The part rows give their cycles' waits in these units.
using std::chrono_literals::operator""ms;
using std::chrono_literals::operator""us;

// What a chip holds, by word address; every address outside the regions is Illegal.
enum class Region : uint8_t { ProgramMemory, IdLocation, ConfigWord, EepromData, Illegal };

// Where the load-configuration command puts the address counter: the ID
// locations, the device ID, the configuration word and, from 0x2100, the EE data.
inline constexpr int32_t ConfigurationSpace = 0x2000;
inline constexpr int32_t DeviceIdAddress = 0x2006;
inline constexpr int32_t ConfigWordAddress = 0x2007;

// A program word and a read data frame carry 14 bits.
inline constexpr uint16_t WordBits = 0x3FFF;
inline constexpr uint16_t BlankWord = WordBits;
inline constexpr uint16_t BlankEepromByte = 0xFF;

struct MemoryRegion {
  Region region;
  int32_t first;  // word address of the first cell
  int32_t cells;
  uint16_t heldBits;  // the bits each cell keeps

  bool Contains(int32_t wordAddress) const {
    return wordAddress >= first && wordAddress - first < cells;
  }
  int32_t last() const { return first + cells - 1; }
};

// One value of a configuration field, as the report names it.
struct FieldValue {
  uint16_t bits;  // within the field's mask
  std::string_view text;
};

// A field of the configuration word by the name a user of the part knows,
// with a text for each value its bits can take. Its bits need not be
// adjacent: the PIC16F628A's oscillator is bits 4 and 1:0.
struct ConfigField {
  std::string_view name;
  uint16_t mask;
  std::span<const FieldValue> values;

  std::string_view TextOf(uint16_t word) const {
    for (const FieldValue& value : values) {
      if ((word & mask) == value.bits) return value.text;
    }
    return "?";
  }
};

// The configuration word's bits. A set protection bit means no protection.
struct ConfigurationBits {
  // The bits the part holds; the others read as 1 unless readAsZero has them.
  uint16_t implemented;
  uint16_t readAsZero;
  // Every protection bit; a clear one protects program memory or EE data.
  uint16_t protection;
  // The protection bits that make EE data read 0.
  uint16_t dataProtection;
  // The bits written as 1 to keep protection off, and cleared to set it:
  // the protection bits, or more where the part in the socket is not sure.
  uint16_t protectionLoad;
  // The fields the report shows after the protection line, in order.
  std::span<const ConfigField> fields;
  // Where the part runs from its own oscillator with MCLR as a port pin, it
  // runs as soon as it has power and MCLR cannot hold it in reset.
  uint16_t mclrEnable;  // 0: MCLR is always MCLR
  uint16_t oscillator;
  std::span<const uint16_t> internalOscillators;

  // The protection bits that make program memory read 0.
  constexpr uint16_t ProgramProtection() const {
    const uint16_t program = protection & ~dataProtection;
    return program != 0 ? program : protection;
  }

  // Such a word keeps a chip from entering programming mode with VDD first.
  bool LocksOutVddFirst(uint16_t word) const {
    if (mclrEnable == 0 || (word & mclrEnable) != 0) return false;
    for (const uint16_t internal : internalOscillators) {
      if ((word & oscillator) == internal) return true;
    }
    return false;
  }
};

// The word at DeviceIdAddress of a part that has one.
struct DeviceId {
  uint16_t mask;
  uint16_t value;
  uint16_t revisionMask;
};

// A command that starts a programming cycle, how long the programmer gives
// the cycle, and the command that ends it where the part needs one.
struct ProgrammingCycle {
  int16_t command;
  std::chrono::microseconds wait;
  int16_t endCommand = -1;  // none
};

// The load whose data the configuration word's cycle programs when the word
// is written last (the protection, a lock-out): the Load Configuration that
// reached the configuration space (DS30262E 2.3.1.1, p.4), or a Load Data
// sent at 0x2007, as the later documents' flow charts write the word.
enum class ConfigWordLoad : uint8_t { LoadConfiguration, LoadData };

// How program memory, the ID locations and the configuration word take a
// write: one word erased and programmed by one cycle; one word programmed
// only, its bits only cleared, so that a 0 becomes 1 only by a bulk erase;
// or rows of rowWords loaded, then one cycle erases and programs the row.
enum class WriteScheme : uint8_t { EraseAndProgramWord, ProgramOnlyAfterBulkErase, Rows };

// One step of an erase sequence.
struct EraseStep {
  enum class Kind : uint8_t {
    Command,            // value: the command
    LoadProgramData,    // value: the data
    LoadEepromData,     // value: the data
    LoadConfiguration,  // value: the data; the counter goes to 0x2000
    LoadProtectionOff,  // load configuration with the part's protectionLoad
    Increments,         // value: how many
    Wait,               // value: milliseconds
  };
  Kind kind;
  int32_t value;
};

// The part's erases, each a sequence of commands, loads and waits.
struct EraseSchemes {
  // From wherever the chip stands.
  std::span<const EraseStep> programMemory;
  std::span<const EraseStep> eepromData;
  // From a fresh programming-mode entry: lifts code protection, erasing
  // program memory, the configuration word and the EE data it protected.
  std::span<const EraseStep> protectedChip;
};

// How programming mode is entered: MCLR to Vpp with VDD already on, as this
// circuit does without its VDD switch, or Vpp before VDD.
enum class Entry : uint8_t { VddFirst, VppFirst };

// The programmer's own waits, in milliseconds of its delay, each at least
// what the part's document asks, with the circuit's settling on top.
struct ProgrammerWaits {
  // A programming-mode entry, a wait after each write: the chip running,
  // MCLR low, clock and data low too, MCLR at Vpp, the data line released.
  uint16_t running;
  uint16_t reset;
  uint16_t linesLow;
  uint16_t vppRise;
  uint16_t released;
  // Vpp first, with the VDD switch: VDD off until the board's supply has
  // fallen, then MCLR at Vpp before VDD rises; vppRise then follows VDD's rise.
  uint16_t vddOff;
  uint16_t vppBeforeVdd;
  // The chip left running after its identity is read, before the next entry.
  uint16_t identityRun;
  // After the erase of a protected chip, and after the protection's cycle.
  uint16_t protectedErase;
  uint16_t protectionCycle;

  friend bool operator==(const ProgrammerWaits&, const ProgrammerWaits&) = default;
};

// How the simulated chip decodes and obeys commands: its own reading of
// each family's document, kept apart from what the programmer reads.
enum class SiliconFamily : uint8_t {
  Pic16c84,
  Pic16f84,
  Pic16f84a,
  Pic16f62xa,
  Pic16f87xa,
  Pic12f6xx,
};

// What the silicon itself takes, for the simulated chip.
struct Silicon {
  SiliconFamily family;
  int64_t eraseProgramNanoseconds;  // a word's or a row's write
  // Command 24; 0 where the part has no such command. Where End Programming
  // ends the cycle, the least time it must run.
  int64_t programOnlyNanoseconds;
  int64_t eepromNanoseconds;  // an EE data byte's write
  int64_t bulkEraseNanoseconds;
  // A bulk erase with the address counter in the configuration space erases
  // the ID locations too, never the configuration word (DS30262E 2.3.1.9).
  bool bulkEraseTakesIdsInConfigurationSpace;
  // VDD must fall below this for its next rise to give a power-on reset: the
  // data sheets' VPOR, "VDD start voltage to ensure internal Power-on Reset
  // signal", is VSS (DS35007, DS40044, DS41190, DS39582), taken as 0.1 V.
  double powerOnResetVolts = 0.1;
};

// Values the factory writes into cells that a bulk erase takes: the
// oscillator's calibration as a RETLW in program memory, and calibration bits
// of the configuration word.
struct FactoryCalibration {
  int32_t osccalAddress;
  uint16_t configBits;

  // RETLW k, 11 01kk kkkk kkkk: what an oscillator calibration must hold.
  static constexpr bool IsRetlw(uint16_t word) { return (word & 0x3C00) == 0x3400; }
};

// A chip's calibration, as read or as given.
struct CalibrationWords {
  uint16_t osccal;
  uint16_t configBits;  // in their place in the configuration word

  bool operator==(const CalibrationWords&) const = default;
};

// The bits of the ID locations that the programmer compares and shows.
struct IdBits {
  uint16_t first;
  uint16_t others;
};

// What a run does with a word of the file that no cell of the part takes.
enum class WordsOutside : uint8_t {
  // The programming pass shows it as skipped and goes on.
  Skipped,
  // The file is refused before any write, as one for another part; blank
  // padding, which compilers write, is left out with one line.
  RefusedUnlessBlank,
};

// The code checksum sums the first 1K words, or the whole program memory of a
// larger part.
inline constexpr int32_t LeastChecksumWords = 1024;

// One chip the programmer knows, described as data: the code only reads it.
struct Part {
  std::string_view name;
  // In the order of Region, Illegal left out.
  std::array<MemoryRegion, 4> memories;
  ConfigurationBits config;
  std::optional<DeviceId> deviceId;
  WriteScheme writeScheme;
  // Rows: the program memory words one cycle writes, and the ID locations'.
  int32_t rowWords;
  int32_t idRowWords;
  // Every word or row is programmed by write, but where the part has
  // programOnly, a word or row that reads erased; EE data by eepromWrite.
  ProgrammingCycle write;
  std::optional<ProgrammingCycle> programOnly;
  ProgrammingCycle eepromWrite;
  ConfigWordLoad configWordLoad;
  EraseSchemes erase;
  Entry entry;
  ProgrammerWaits waits;
  Silicon silicon;
  IdBits idBits;
  WordsOutside outside;
  std::optional<FactoryCalibration> calibration{};

  const MemoryRegion& Memory(Region region) const {
    return memories[static_cast<std::size_t>(region)];
  }
  // The words one cycle writes in the region.
  int32_t RowWordsOf(Region region) const {
    if (region == Region::ProgramMemory) return rowWords;
    return region == Region::IdLocation ? idRowWords : 1;
  }
  Region RegionOf(int32_t wordAddress) const;
  // The program words the code checksum sums.
  int32_t ChecksumWords() const {
    return std::max(Memory(Region::ProgramMemory).cells, LeastChecksumWords);
  }
  // The bits of a read at wordAddress that the programmer compares and shows.
  uint16_t ReadMask(int32_t wordAddress) const;
  bool Protected(uint16_t configWord) const {
    return (configWord & config.protection) != config.protection;
  }
  bool Identifies(uint16_t deviceIdWord) const {
    return deviceId && (deviceIdWord & deviceId->mask) == deviceId->value;
  }
  // A part without a device ID shows its missing configuration bits as 1s.
  bool ShowsOwnConfigBits(uint16_t configWord) const {
    const uint16_t missing = WordBits & ~config.implemented & ~config.readAsZero;
    return (configWord & missing) == missing;
  }
};

inline constexpr int64_t Milliseconds = 1'000'000;  // in nanoseconds

// The report's fields of the PIC16C84 family (DS30262E p.11, Register 3-1).
inline constexpr FieldValue Oscillators84[] = {{0, "LP"}, {1, "XT"}, {2, "HS"}, {3, "RC"}};
inline constexpr FieldValue TimerOnWhenSet[] = {{0x0008, "ON"}, {0, "OFF"}};
inline constexpr FieldValue TimerOnWhenClear[] = {{0, "ON"}, {0x0008, "OFF"}};
inline constexpr FieldValue WatchdogValues[] = {{0x0004, "ON"}, {0, "OFF"}};
inline constexpr ConfigField Pic16c84Fields[] = {
    {"Power-up timer", 0x0008, TimerOnWhenSet},
    {"Watchdog timer", 0x0004, WatchdogValues},
    {"Oscillator type", 0x0003, Oscillators84},
};
inline constexpr ConfigField Flash84Fields[] = {
    {"Power-up timer", 0x0008, TimerOnWhenClear},
    {"Watchdog timer", 0x0004, WatchdogValues},
    {"Oscillator type", 0x0003, Oscillators84},
};

// The erases of the 84 family: DS30262E 2.3.1.9 and 2.3.1.10 (p.7), and
// disabling code protection, 4.1 (p.10). The 16C84's bulk erase takes no load.
using Step = EraseStep::Kind;
inline constexpr EraseStep Pic16c84ProgramErase[] = {
    {Step::Command, 9}, {Step::Command, 8}, {Step::Wait, 30}};
inline constexpr EraseStep Pic16c84EepromErase[] = {
    {Step::LoadEepromData, BlankWord}, {Step::Command, 11}, {Step::Command, 8}, {Step::Wait, 30}};
inline constexpr EraseStep ProtectedErase30[] = {
    {Step::LoadProtectionOff, 0}, {Step::Increments, 7}, {Step::Command, 1}, {Step::Command, 7},
    {Step::Command, 8},           {Step::Wait, 30},      {Step::Command, 1}, {Step::Command, 7}};
inline constexpr EraseStep ProtectedErase10[] = {
    {Step::LoadProtectionOff, 0}, {Step::Increments, 7}, {Step::Command, 1}, {Step::Command, 7},
    {Step::Command, 8},           {Step::Wait, 10},      {Step::Command, 1}, {Step::Command, 7}};
inline constexpr EraseStep Pic16f84aProgramErase[] = {
    {Step::LoadProgramData, BlankWord}, {Step::Command, 9}, {Step::Command, 8}, {Step::Wait, 10}};
inline constexpr EraseStep Pic16f84aEepromErase[] = {
    {Step::LoadEepromData, BlankWord}, {Step::Command, 11}, {Step::Command, 8}, {Step::Wait, 10}};
inline constexpr EraseStep Pic16f84ProgramErase[] = {{Step::LoadProgramData, BlankWord},
                                                     {Step::Command, 1},
                                                     {Step::Command, 7},
                                                     {Step::Command, 8},
                                                     {Step::Wait, 30},
                                                     {Step::Command, 1},
                                                     {Step::Command, 7}};
inline constexpr EraseStep Pic16f84EepromErase[] = {{Step::LoadEepromData, BlankWord},
                                                    {Step::Command, 1},
                                                    {Step::Command, 7},
                                                    {Step::Command, 8},
                                                    {Step::Wait, 30},
                                                    {Step::Command, 1},
                                                    {Step::Command, 7}};

// The PIC16C84's waits: 100 ms steps, far beyond every time DS30189D asks.
inline constexpr ProgrammerWaits Pic16c84Waits{.running = 100,
                                               .reset = 100,
                                               .linesLow = 100,
                                               .vppRise = 100,
                                               .released = 100,
                                               .vddOff = 100,
                                               .vppBeforeVdd = 100,
                                               .identityRun = 100,
                                               .protectedErase = 100,
                                               .protectionCycle = 100};

// A flash part's entry asks for microseconds: MCLR's rise to Vpp at most
// 8 us, 100 ns of clock and data low before it and 5 us after it (DS30262E
// Table 5-1; DS41196G Table 4-1, p.20; DS39589B Table 6-1, p.16). Each
// step takes 5 ms, time for a board's MCLR network of 0.5 ms to settle. With
// Vpp first, VDD is off for 100 ms, for a board's supply capacitors to
// drain below the power-on reset level (docs/hardware.md), and Vpp leads it
// by 5 ms where TPPDP asks 5 us (DS41196G Figure 2-2, p.6). The chip runs
// 10 ms after its identity is read. An erase ends with its own timed wait;
// the protection's cycle takes the part's program cycle.
constexpr ProgrammerWaits FlashWaits(uint16_t protectionCycle) {
  return {.running = 5,
          .reset = 5,
          .linesLow = 5,
          .vppRise = 5,
          .released = 5,
          .vddOff = 100,
          .vppBeforeVdd = 5,
          .identityRun = 10,
          .protectedErase = 5,
          .protectionCycle = protectionCycle};
}

// Its configuration word is programmed from the data of the Load
// Configuration that reached it, as on the PIC16F84 (DS30262E 2.3.1.1, p.4).
inline constexpr Part Pic16c84{
    .name = "PIC16C84",
    .memories = {{
        {Region::ProgramMemory, 0x0000, 1024, WordBits},
        {Region::IdLocation, ConfigurationSpace, 4, WordBits},
        {Region::ConfigWord, ConfigWordAddress, 1, 0x001F},
        {Region::EepromData, 0x2100, 64, BlankEepromByte},
    }},
    .config = {.implemented = 0x001F,
               .readAsZero = 0,
               .protection = 0x0010,
               .dataProtection = 0x0010,
               .protectionLoad = 0x0010,
               .fields = Pic16c84Fields,
               .mclrEnable = 0,
               .oscillator = 0x0003,
               .internalOscillators = {}},
    .deviceId = std::nullopt,
    .writeScheme = WriteScheme::EraseAndProgramWord,
    .rowWords = 1,
    .idRowWords = 1,
    .write = {8, 30ms},
    .programOnly = std::nullopt,
    .eepromWrite = {8, 30ms},
    .configWordLoad = ConfigWordLoad::LoadConfiguration,
    .erase = {Pic16c84ProgramErase, Pic16c84EepromErase, ProtectedErase30},
    .entry = Entry::VddFirst,
    .waits = Pic16c84Waits,
    .silicon = {.family = SiliconFamily::Pic16c84,
                .eraseProgramNanoseconds = 10 * Milliseconds,
                .programOnlyNanoseconds = 0,
                .eepromNanoseconds = 10 * Milliseconds,
                .bulkEraseNanoseconds = 10 * Milliseconds,
                .bulkEraseTakesIdsInConfigurationSpace = false},
    // The first ID location shows its low byte, the others their low nibble.
    .idBits = {.first = 0x00FF, .others = 0x000F},
    // Its programmer has always shown such a word and gone on.
    .outside = WordsOutside::Skipped,
};

// The flash successors share the 16C84's pins and commands; all fourteen
// configuration bits are implemented, bits 13:4 all protect (DS30262E p.11).
inline constexpr ConfigurationBits FlashConfiguration{.implemented = WordBits,
                                                      .readAsZero = 0,
                                                      .protection = 0x3FF0,
                                                      .dataProtection = 0x3FF0,
                                                      .protectionLoad = 0x3FF0,
                                                      .fields = Flash84Fields,
                                                      .mclrEnable = 0,
                                                      .oscillator = 0x0003,
                                                      .internalOscillators = {}};

// DS30262E: 1K words, 64 EE bytes (p.2, Figure 2-1); device ID 0x0560 (p.11);
// command 8 at most 8 ms, 24 at most 4 ms (p.5 Figure 2-2, p.7 2.3.1.8),
// each waited for its maximum. Load Configuration latches the word to
// program into the configuration memory (p.4, 2.3.1.1), as on the PIC16C84.
inline constexpr Part Pic16f84a{
    .name = "PIC16F84A",
    .memories = {{
        {Region::ProgramMemory, 0x0000, 1024, WordBits},
        {Region::IdLocation, ConfigurationSpace, 4, WordBits},
        {Region::ConfigWord, ConfigWordAddress, 1, WordBits},
        {Region::EepromData, 0x2100, 64, BlankEepromByte},
    }},
    .config = FlashConfiguration,
    .deviceId = DeviceId{.mask = 0x3FE0, .value = 0x0560, .revisionMask = 0x001F},
    .writeScheme = WriteScheme::EraseAndProgramWord,
    .rowWords = 1,
    .idRowWords = 1,
    .write = {8, 8ms},
    .programOnly = ProgrammingCycle{24, 4ms},
    .eepromWrite = {8, 8ms},
    .configWordLoad = ConfigWordLoad::LoadConfiguration,
    .erase = {Pic16f84aProgramErase, Pic16f84aEepromErase, ProtectedErase10},
    .entry = Entry::VddFirst,
    .waits = FlashWaits(8),
    .silicon = {.family = SiliconFamily::Pic16f84a,
                .eraseProgramNanoseconds = 8 * Milliseconds,
                .programOnlyNanoseconds = 4 * Milliseconds,
                .eepromNanoseconds = 8 * Milliseconds,
                .bulkEraseNanoseconds = 10 * Milliseconds,
                .bulkEraseTakesIdsInConfigurationSpace = true},
    .idBits = Pic16c84.idBits,
    .outside = WordsOutside::RefusedUnlessBlank,
};

// DS30262E: 20 ms cycles on the parts other than the PIC16F84A (p.5).
inline constexpr Part Pic16f84{
    .name = "PIC16F84",
    .memories = Pic16f84a.memories,
    .config = FlashConfiguration,
    .deviceId = std::nullopt,
    .writeScheme = WriteScheme::EraseAndProgramWord,
    .rowWords = 1,
    .idRowWords = 1,
    .write = {8, 30ms},
    .programOnly = std::nullopt,
    .eepromWrite = {8, 30ms},
    .configWordLoad = ConfigWordLoad::LoadConfiguration,
    .erase = {Pic16f84ProgramErase, Pic16f84EepromErase, ProtectedErase30},
    .entry = Entry::VddFirst,
    .waits = FlashWaits(30),
    .silicon = {.family = SiliconFamily::Pic16f84,
                .eraseProgramNanoseconds = 20 * Milliseconds,
                .programOnlyNanoseconds = 0,
                .eepromNanoseconds = 20 * Milliseconds,
                .bulkEraseNanoseconds = 10 * Milliseconds,
                .bulkEraseTakesIdsInConfigurationSpace = false},
    .idBits = Pic16c84.idBits,
    .outside = WordsOutside::RefusedUnlessBlank,
};

// DS30262E p.2: 512 words, 0x000-0x1FF.
inline constexpr Part Pic16f83 = [] {
  Part part = Pic16f84;
  part.name = "PIC16F83";
  part.memories[0].cells = 512;
  return part;
}();

// The PIC16F627A, 628A and 648A, DS41196G. Configuration (p.17, Register
// 3-1): CP bit 13, bits 12:9 read 1, CPD 8, LVP 7, BOREN 6, MCLRE 5, FOSC2
// bit 4 with FOSC1:0 bits 1:0, PWRTE 3 (0 = on), WDTE 2.
inline constexpr FieldValue Oscillators62xa[] = {
    {0x0000, "LP"},     {0x0001, "XT"},         {0x0002, "HS"},
    {0x0003, "EC"},     {0x0010, "INTOSC I/O"}, {0x0011, "INTOSC CLKOUT"},
    {0x0012, "RC I/O"}, {0x0013, "RC CLKOUT"},
};
inline constexpr FieldValue OnWhenSetBit8[] = {{0x0100, "OFF"}, {0, "ON"}};
inline constexpr FieldValue LvpValues[] = {{0x0080, "ON"}, {0, "OFF"}};
inline constexpr FieldValue BrownOutValues[] = {{0x0040, "ON"}, {0, "OFF"}};
inline constexpr FieldValue MclrValues[] = {{0x0020, "MCLR"}, {0, "I/O (internal MCLR)"}};
inline constexpr ConfigField Pic16f62xaFields[] = {
    {"Data protection", 0x0100, OnWhenSetBit8},   {"Low-voltage prog", 0x0080, LvpValues},
    {"Brown-out reset", 0x0040, BrownOutValues},  {"MCLR pin", 0x0020, MclrValues},
    {"Power-up timer", 0x0008, TimerOnWhenClear}, {"Watchdog timer", 0x0004, WatchdogValues},
    {"Oscillator type", 0x0013, Oscillators62xa},
};
inline constexpr uint16_t Intosc62xa[] = {0x0010, 0x0011};

// Bulk erase of program memory: a load of 0x3FFF, command 9, TERA (p.11,
// 3.1); from the configuration space it takes the ID locations too, and it
// always takes the configuration word and, under CPD, EE data (p.11, Table
// 3-1). Bulk erase of EE data: command 11, TERA (p.12, 3.2). TERA at most
// 6 ms (p.20, Table 4-1). No commands 1, 7 or 24 (p.5, Table 2-3).
inline constexpr EraseStep Pic16f62xaProgramErase[] = {
    {Step::LoadProgramData, BlankWord}, {Step::Command, 9}, {Step::Wait, 6}};
inline constexpr EraseStep Pic16f62xaEepromErase[] = {{Step::Command, 11}, {Step::Wait, 6}};
inline constexpr EraseStep Pic16f62xaProtectedErase[] = {{Step::LoadConfiguration, BlankWord},
                                                         {Step::LoadProgramData, BlankWord},
                                                         {Step::Command, 9},
                                                         {Step::Wait, 6}};

// 1K words and 128 EE bytes (p.3, Tables 2-1 and 2-2); ID 0x1040 in bits
// 13:5 (p.17, Table 3-2). Command 8 programs only, TPROG at most 4 ms, EE
// data TDPROG at most 6 ms (p.8 2.4.4; p.20 Table 4-1). Vpp before VDD
// (p.6, Figure 2-2). Load Configuration loads the first ID location's data
// (p.7, 2.4.3): the configuration word takes a Load Data of its own (p.13,
// Figure 3-3; p.14, Figure 3-4).
inline constexpr Part Pic16f627a{
    .name = "PIC16F627A",
    .memories = {{
        {Region::ProgramMemory, 0x0000, 1024, WordBits},
        {Region::IdLocation, ConfigurationSpace, 4, WordBits},
        {Region::ConfigWord, ConfigWordAddress, 1, 0x21FF},
        {Region::EepromData, 0x2100, 128, BlankEepromByte},
    }},
    .config = {.implemented = 0x21FF,
               .readAsZero = 0,
               .protection = 0x2100,
               .dataProtection = 0x0100,
               .protectionLoad = 0x2100,
               .fields = Pic16f62xaFields,
               .mclrEnable = 0x0020,
               .oscillator = 0x0013,
               .internalOscillators = Intosc62xa},
    .deviceId = DeviceId{.mask = 0x3FE0, .value = 0x1040, .revisionMask = 0x001F},
    .writeScheme = WriteScheme::ProgramOnlyAfterBulkErase,
    .rowWords = 1,
    .idRowWords = 1,
    .write = {8, 4ms},
    .programOnly = std::nullopt,
    .eepromWrite = {8, 6ms},
    .configWordLoad = ConfigWordLoad::LoadData,
    .erase = {Pic16f62xaProgramErase, Pic16f62xaEepromErase, Pic16f62xaProtectedErase},
    .entry = Entry::VppFirst,
    .waits = FlashWaits(4),
    .silicon = {.family = SiliconFamily::Pic16f62xa,
                .eraseProgramNanoseconds = 0,
                .programOnlyNanoseconds = 4 * Milliseconds,
                .eepromNanoseconds = 6 * Milliseconds,
                .bulkEraseNanoseconds = 6 * Milliseconds,
                .bulkEraseTakesIdsInConfigurationSpace = true},
    // User ID words with no bits reserved (p.3, 2.2).
    .idBits = {.first = WordBits, .others = WordBits},
    .outside = WordsOutside::RefusedUnlessBlank,
};

// 2K words, 128 EE bytes, ID 0x1060 (DS41196G p.3, p.17).
inline constexpr Part Pic16f628a = [] {
  Part part = Pic16f627a;
  part.name = "PIC16F628A";
  part.memories[0].cells = 2048;
  part.deviceId->value = 0x1060;
  return part;
}();

// 4K words, 256 EE bytes, ID 0x1100 (DS41196G p.3, p.17).
inline constexpr Part Pic16f648a = [] {
  Part part = Pic16f627a;
  part.name = "PIC16F648A";
  part.memories[0].cells = 4096;
  part.memories[3].cells = 256;
  part.deviceId->value = 0x1100;
  return part;
}();

// The PIC16F873A, 874A, 876A and 877A, DS39589B. Configuration (p.13,
// Register 3-1): CP bit 13, bit 12 reads 1, DEBUG 11, WRT1:0 10:9, CPD 8,
// LVP 7, BOREN 6, bits 5:4 read 1, PWRTEN 3 (0 = on), WDTEN 2, FOSC 1:0.
inline constexpr FieldValue DebugValues[] = {{0x0800, "OFF"}, {0, "ON"}};
// WRT1:0 protect less of the 4K parts than of the 8K parts (p.13).
inline constexpr FieldValue WriteProtect4k[] = {
    {0x0600, "OFF"}, {0x0400, "0000-00FF"}, {0x0200, "0000-03FF"}, {0, "0000-07FF"}};
inline constexpr FieldValue WriteProtect8k[] = {
    {0x0600, "OFF"}, {0x0400, "0000-00FF"}, {0x0200, "0000-07FF"}, {0, "0000-0FFF"}};
inline constexpr ConfigField Pic16f87xaFields[] = {
    {"Debugger", 0x0800, DebugValues},           {"Flash write protect", 0x0600, WriteProtect4k},
    {"Data protection", 0x0100, OnWhenSetBit8},  {"Low-voltage prog", 0x0080, LvpValues},
    {"Brown-out reset", 0x0040, BrownOutValues}, {"Power-up timer", 0x0008, TimerOnWhenClear},
    {"Watchdog timer", 0x0004, WatchdogValues},  {"Oscillator type", 0x0003, Oscillators84},
};

inline constexpr ConfigField Pic16f87xa8kFields[] = {
    {"Debugger", 0x0800, DebugValues},
    {"Flash write protect", 0x0600, WriteProtect8k},
    Pic16f87xaFields[2],
    Pic16f87xaFields[3],
    Pic16f87xaFields[4],
    Pic16f87xaFields[5],
    Pic16f87xaFields[6],
    Pic16f87xaFields[7],
};

// Bulk erases: command 9 or 11, then command 8, internally timed; no load
// needed; refused while CP or CPD is set (p.8 2.5.1, p.19 Figures 6-8 and
// 6-9). Chip Erase, command 31, the only erase of a protected chip, takes
// everything, from the configuration space the ID locations too (p.8
// 2.5.1.3, 2.5.2). tprog2 and tprog3 at most 8 ms (p.16, Table 6-1).
inline constexpr EraseStep Pic16f87xaProgramErase[] = {
    {Step::Command, 9}, {Step::Command, 8}, {Step::Wait, 8}};
inline constexpr EraseStep Pic16f87xaEepromErase[] = {
    {Step::Command, 11}, {Step::Command, 8}, {Step::Wait, 8}};
inline constexpr EraseStep Pic16f87xaChipErase[] = {
    {Step::LoadConfiguration, BlankWord}, {Step::Command, 31}, {Step::Wait, 8}};

// 4K words, 128 EE bytes (p.3, 2.2; p.4, Figure 2-1); ID 0x0E40 in bits
// 13:4 with a 4-bit revision (p.13, Table 3-1). Command 8 erases and
// programs a row of eight loaded words, the low three PC bits ignored, at
// most 8 ms (p.6, 2.4.2.7; p.16); the ID locations as four loads and one
// cycle (p.11, Figure 2-4). At 4.5-5.5 V, as this circuit powers the chip,
// a row or the ID locations that read erased take command 24 without the
// erase, externally timed: tprog1 at least 1 ms, then End Programming,
// command 23 (p.6 2.4.2.8, p.7 Table 2-1, p.10 Figure 2-3, p.12 Figure
// 2-5, p.16 Table 6-1); the configuration word always takes command 8,
// after a Load Data at 0x2007 (p.12, Figure 2-5). VDD first (p.5, 2.4).
inline constexpr Part Pic16f873a{
    .name = "PIC16F873A",
    .memories = {{
        {Region::ProgramMemory, 0x0000, 4096, WordBits},
        {Region::IdLocation, ConfigurationSpace, 4, WordBits},
        {Region::ConfigWord, ConfigWordAddress, 1, 0x2FCF},
        {Region::EepromData, 0x2100, 128, BlankEepromByte},
    }},
    .config = {.implemented = 0x2FCF,
               .readAsZero = 0,
               .protection = 0x2100,
               .dataProtection = 0x0100,
               .protectionLoad = 0x2100,
               .fields = Pic16f87xaFields,
               .mclrEnable = 0,
               .oscillator = 0x0003,
               .internalOscillators = {}},
    .deviceId = DeviceId{.mask = 0x3FF0, .value = 0x0E40, .revisionMask = 0x000F},
    .writeScheme = WriteScheme::Rows,
    .rowWords = 8,
    .idRowWords = 4,
    .write = {8, 8ms},
    .programOnly = ProgrammingCycle{24, 1ms, 23},
    .eepromWrite = {8, 8ms},
    .configWordLoad = ConfigWordLoad::LoadData,
    .erase = {Pic16f87xaProgramErase, Pic16f87xaEepromErase, Pic16f87xaChipErase},
    .entry = Entry::VddFirst,
    .waits = FlashWaits(8),
    .silicon = {.family = SiliconFamily::Pic16f87xa,
                .eraseProgramNanoseconds = 8 * Milliseconds,
                .programOnlyNanoseconds = 1 * Milliseconds,
                .eepromNanoseconds = 8 * Milliseconds,
                .bulkEraseNanoseconds = 8 * Milliseconds,
                .bulkEraseTakesIdsInConfigurationSpace = true},
    // Written whole, "11 1111 1000 bbbb" (p.4, 2.3).
    .idBits = {.first = WordBits, .others = WordBits},
    .outside = WordsOutside::RefusedUnlessBlank,
};

// DS39589B: the 874A as the 873A with ID 0x0E60; the 876A and 877A 8K words
// and 256 EE bytes, IDs 0x0E00 and 0x0E20 (p.3, p.4, p.13).
inline constexpr Part Pic16f874a = [] {
  Part part = Pic16f873a;
  part.name = "PIC16F874A";
  part.deviceId->value = 0x0E60;
  return part;
}();
inline constexpr Part Pic16f876a = [] {
  Part part = Pic16f873a;
  part.name = "PIC16F876A";
  part.memories[0].cells = 8192;
  part.memories[3].cells = 256;
  part.config.fields = Pic16f87xa8kFields;
  part.deviceId->value = 0x0E00;
  return part;
}();
inline constexpr Part Pic16f877a = [] {
  Part part = Pic16f876a;
  part.name = "PIC16F877A";
  part.deviceId->value = 0x0E20;
  return part;
}();

// The PIC12F629/675 and PIC16F630/676, DS41191D. Configuration (p.17,
// Register 3-1): BG1:0 bits 13:12 (factory band gap calibration), bits 11:9
// read 0, CPD 8, CP 7, BODEN 6, MCLRE 5, PWRTE 4 (1 = disabled), WDTE 3,
// FOSC2:0 2:0.
inline constexpr FieldValue Oscillators12f6xx[] = {
    {0x0000, "LP"},     {0x0001, "XT"},         {0x0002, "HS"},
    {0x0003, "EC"},     {0x0004, "INTOSC I/O"}, {0x0005, "INTOSC CLKOUT"},
    {0x0006, "RC I/O"}, {0x0007, "RC CLKOUT"},
};
inline constexpr FieldValue OnWhenSetBit7[] = {{0x0080, "OFF"}, {0, "ON"}};
inline constexpr FieldValue TimerOnWhenClearBit4[] = {{0, "ON"}, {0x0010, "OFF"}};
inline constexpr FieldValue WatchdogBit3[] = {{0x0008, "ON"}, {0, "OFF"}};
inline constexpr FieldValue BandGapValues[] = {
    {0x0000, "00 (lowest)"}, {0x1000, "01"}, {0x2000, "10"}, {0x3000, "11 (highest)"}};
inline constexpr ConfigField Pic12f6xxFields[] = {
    {"Band gap", 0x3000, BandGapValues},
    {"Data protection", 0x0100, OnWhenSetBit8},
    {"Brown-out detect", 0x0040, BrownOutValues},
    {"MCLR pin", 0x0020, MclrValues},
    {"Power-up timer", 0x0010, TimerOnWhenClearBit4},
    {"Watchdog timer", 0x0008, WatchdogBit3},
    {"Oscillator type", 0x0007, Oscillators12f6xx},
};
inline constexpr uint16_t Intosc12f6xx[] = {0x0004, 0x0005};

// Bulk erase of program memory: command 9 alone, no load, TERA; it takes
// OSCCAL and the band gap bits, from the configuration space the ID
// locations too, and under CPD the EE data (p.11, 2.3.1.9). Bulk erase of EE
// data: command 11, TERA (p.12, 2.3.1.10). TERA at most 8 ms (p.21, Table
// 5-1). Disabling protection: Load Configuration, 9, TERA (p.19, 4.1; its
// command 11 is left to the EE erase, which the 9 already does under CPD).
inline constexpr EraseStep Pic12f6xxProgramErase[] = {{Step::Command, 9}, {Step::Wait, 8}};
inline constexpr EraseStep Pic12f6xxEepromErase[] = {{Step::Command, 11}, {Step::Wait, 8}};
inline constexpr EraseStep Pic12f6xxProtectedErase[] = {
    {Step::LoadConfiguration, BlankWord}, {Step::Command, 9}, {Step::Wait, 8}};

// 1K words with OSCCAL at 0x3FF, 128 EE bytes (p.4, Figure 2-1; p.7,
// 2.3.1.3); configuration space implemented 0x2000-0x201F (p.4, 2.1); ID
// 0x0F80 in bits 13:5 (p.18, Table 3-1). Command 8 programs with internal
// timing, TPROG1 at most 2.5 ms, EE data 6 ms (p.9, 2.3.1.7; p.21); it
// erases no program word (command 24, timed by the programmer and ended by
// command 10, neither, p.10, 2.3.1.8, is not used); an EE byte is erased
// before it is written (p.9). Vpp before VDD (p.5, Figure 2-2; DS41204G
// p.12, 3.0: it "must be used if the INTOSC and internal MCLR options are
// selected"). Protected program memory reads 0 except 0x3FF (p.19, 4.0).
// The configuration word from a Load Data at 0x2007 (p.14, Figure 2-15).
inline constexpr Part Pic12f629{
    .name = "PIC12F629",
    .memories = {{
        {Region::ProgramMemory, 0x0000, 1024, WordBits},
        {Region::IdLocation, ConfigurationSpace, 4, WordBits},
        {Region::ConfigWord, ConfigWordAddress, 1, 0x31FF},
        {Region::EepromData, 0x2100, 128, BlankEepromByte},
    }},
    .config = {.implemented = 0x31FF,
               .readAsZero = 0x0E00,
               .protection = 0x0180,
               .dataProtection = 0x0100,
               .protectionLoad = 0x0180,
               .fields = Pic12f6xxFields,
               .mclrEnable = 0x0020,
               .oscillator = 0x0007,
               .internalOscillators = Intosc12f6xx},
    .deviceId = DeviceId{.mask = 0x3FE0, .value = 0x0F80, .revisionMask = 0x001F},
    .writeScheme = WriteScheme::ProgramOnlyAfterBulkErase,
    .rowWords = 1,
    .idRowWords = 1,
    .write = {8, 2500us},
    .programOnly = std::nullopt,
    .eepromWrite = {8, 6ms},
    .configWordLoad = ConfigWordLoad::LoadData,
    .erase = {Pic12f6xxProgramErase, Pic12f6xxEepromErase, Pic12f6xxProtectedErase},
    .entry = Entry::VppFirst,
    .waits = FlashWaits(3),
    .silicon = {.family = SiliconFamily::Pic12f6xx,
                .eraseProgramNanoseconds = 0,
                .programOnlyNanoseconds = 2'500'000,
                .eepromNanoseconds = 6 * Milliseconds,
                .bulkEraseNanoseconds = 8 * Milliseconds,
                .bulkEraseTakesIdsInConfigurationSpace = true},
    // "xx xxxx xbbb bbbb", the x bits "don't care" (p.4, 2.2).
    .idBits = {.first = 0x007F, .others = 0x007F},
    .outside = WordsOutside::RefusedUnlessBlank,
    // "The OSCCAL word and BG bits must be read prior to erasing the device
    // and restored" (p.11, 2.3.1.9 note 1; p.17 note 2).
    .calibration = FactoryCalibration{.osccalAddress = 0x03FF, .configBits = 0x3000},
};

// DS41191D p.18, Table 3-1: 0x0FC0, 0x10C0, 0x10E0; the 16F630/676 are the
// 14-pin parts (p.2), the same map.
inline constexpr Part Pic12f675 = [] {
  Part part = Pic12f629;
  part.name = "PIC12F675";
  part.deviceId->value = 0x0FC0;
  return part;
}();
inline constexpr Part Pic16f630 = [] {
  Part part = Pic12f629;
  part.name = "PIC16F630";
  part.deviceId->value = 0x10C0;
  return part;
}();
inline constexpr Part Pic16f676 = [] {
  Part part = Pic12f629;
  part.name = "PIC16F676";
  part.deviceId->value = 0x10E0;
  return part;
}();

// A chip that reads as a PIC16C84 but was not named. A PIC16F84 or PIC16F83
// reads the same until it is protected, and protects with bits 13:4 all
// equal; the PIC16C84 ignores bits 13:5, so writing all ten serves the three.
inline constexpr Part Pic16c84Unnamed = [] {
  Part part = Pic16c84;
  part.config.protectionLoad = FlashConfiguration.protection;
  return part;
}();

// Every part a user can name, the default first.
inline constexpr std::array<const Part*, 15> Parts{
    &Pic16c84,   &Pic16f84a,  &Pic16f84,   &Pic16f83,   &Pic16f627a,
    &Pic16f628a, &Pic16f648a, &Pic16f873a, &Pic16f874a, &Pic16f876a,
    &Pic16f877a, &Pic12f629,  &Pic12f675,  &Pic16f630,  &Pic16f676};

// The part a user names: 16f84a or PIC16F84A, in any case. Null, with the
// reason in error, for a part that is unknown or cannot be programmed here.
const Part* FindPart(std::string_view name, std::string& error);
// The names FindPart takes, for a usage text: "16c84, 16f84a, 16f84, 16f83".
std::string PartNames();
// One line a part: the name to type, the part, its device ID and its sizes.
std::string PartList();
// The name of the part as a user types it: 16f84a.
std::string PartOptionName(const Part& part);

}  // namespace isp84
