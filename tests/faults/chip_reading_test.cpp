// The whole-chip reader under faults placed in its walks: read faults in
// cells a verify does not judge fail nothing, and a walk that reads blank
// where the chip holds something is never taken.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "e2e/session.h"
#include "hexfile/chip_image.h"
#include "platform/text_object_file.h"
#include "sim/chip_map.h"
#include "testing/chip_holds_file.h"
#include "testing/memory_file_writer.h"
#include "testing/sim_run.h"

namespace isp84::testing {
namespace {

constexpr const char* ImageName = "read.hex";

struct Reading {
  SimRunOutcome run;
  std::optional<ChipContents> image;  // --read: the file written
};

Reading RunMode(Mode mode, const ChipContents& chip, const std::string& file,
                const std::vector<PlacedFault>& faults) {
  SimSettings settings;
  settings.placedFaults = faults;
  TextObjectFile objectFile(file);
  MemoryFileWriter files;
  const bool named = mode == Mode::Verify || mode == Mode::Read;
  const Request request{
      .mode = mode,
      .file = named ? std::optional<std::string>(mode == Mode::Read ? ImageName : "chip")
                    : std::nullopt,
      .part = chip.part};
  Reading reading{
      RunSimulated({.settings = settings, .chip = chip, .objectFile = &objectFile, .files = &files},
                   request),
      std::nullopt};
  if (const auto written = files.files.find(ImageName); written != files.files.end()) {
    std::string error;
    reading.image = ParseChipImage(*chip.part, written->second, error);
  }
  return reading;
}

// What exit 0 promises in each mode.
bool PromiseKept(Mode mode, const Reading& reading, const ChipContents& chip,
                 const std::string& file) {
  switch (mode) {
    case Mode::Read:
      return reading.image == chip;
    case Mode::BlankCheck:
      return chip == BlankLike(chip);
    default:
      return ChipHoldsFile(chip, file);
  }
}

// Reads of a whole walk, from the first walk's entry: the walks of a chip
// alike take alike many.
struct Walks {
  int64_t first;
  int64_t length;
};
Walks WalkReads(Mode mode, const ChipContents& chip, const std::string& file) {
  const Reading clean = RunMode(mode, chip, file, {});
  const std::vector<CircuitEvents>& rises = clean.run.eventsAtVppRises;
  // The first entry reads the device ID and configuration word.
  EXPECT_GE(rises.size(), 3u);
  if (rises.size() < 3) return {0, 0};
  return {rises[1].reads, rises[2].reads - rises[1].reads};
}

struct NoisyCase {
  const char* name;
  Mode mode;
  const Part* part;
  bool blinkOnChip;
};

class ReadFaultsInThreeWalks : public ::testing::TestWithParam<NoisyCase> {};

// A read fault in each of three walks, each flipping another bit of
// program word 0x30, which blink.hex does not name: no two whole walks
// read alike, yet each cell reads alike twice.
TEST_P(ReadFaultsInThreeWalks, FailNothing) {
  const NoisyCase& c = GetParam();
  const std::string file = ExampleFile("blink.hex");
  const ChipContents chip =
      c.blinkOnChip ? ChipWithFile(ChipContents(*c.part), file) : ChipContents(*c.part);
  const Walks walks = WalkReads(c.mode, chip, file);
  // Program word N is read at 2N on a part whose EE data is read beside it
  // up to 64: 16 bits a frame, bit 1 the word's lowest.
  constexpr int64_t Word = 0x30 * 2 * 16;
  std::vector<PlacedFault> faults;
  for (int walk = 0; walk < 3; ++walk) {
    faults.push_back(
        {PlacedFault::Kind::Read, walks.first + walk * walks.length + Word + 2 + walk * 3});
  }
  const Reading faulty = RunMode(c.mode, chip, file, faults);
  EXPECT_EQ(faulty.run.exitCode, 0);
  EXPECT_TRUE(PromiseKept(c.mode, faulty, chip, file));
}

struct NearBlankCase {
  const char* name;
  Mode mode;
  ChipContents chip;
  PlacedFault::Kind kind;
};

// The same fault in each of the first two walks, at every place among the
// first increments: a walk that falls behind or loses its frame there reads
// the chip's one set cell, at the end of program memory, past its last read
// (a factory-fresh PIC12F675's OSCCAL). Two such walks read blank alike;
// neither may be taken.
class NearBlankChip : public ::testing::TestWithParam<NearBlankCase> {};

TEST_P(NearBlankChip, NeverReadsBlankFromWalksThatLostTheirPlace) {
  const NearBlankCase& c = GetParam();
  const Reading clean = RunMode(c.mode, c.chip, "", {});
  const std::vector<CircuitEvents>& rises = clean.run.eventsAtVppRises;
  ASSERT_GE(rises.size(), 3u);
  for (int64_t offset = 1; offset < 40 * 12; offset += 11) {
    const std::vector<PlacedFault> faults = {{c.kind, rises[1].Of(c.kind) + offset},
                                             {c.kind, rises[2].Of(c.kind) + offset}};
    const Reading faulty = RunMode(c.mode, c.chip, "", faults);
    if (faulty.run.exitCode != 0) continue;
    EXPECT_TRUE(PromiseKept(c.mode, faulty, c.chip, "")) << c.name << " at " << offset;
  }
}

ChipContents OneSetCell(const Part& part, int32_t address, uint16_t value) {
  ChipContents chip(part);
  SetCell(chip, *ChipCellAt(part, address), value);
  return chip;
}

INSTANTIATE_TEST_SUITE_P(
    , NearBlankChip,
    ::testing::Values(NearBlankCase{"FactoryFreshReadLatch", Mode::Read, FactoryChip(Pic12f675),
                                    PlacedFault::Kind::Latch},
                      NearBlankCase{"FactoryFreshReadClockMinus", Mode::Read,
                                    FactoryChip(Pic12f675), PlacedFault::Kind::ClockMinus},
                      NearBlankCase{"OneSetCellReadClockPlus", Mode::Read,
                                    OneSetCell(Pic16f628a, 0x7FF, 0x2805),
                                    PlacedFault::Kind::ClockPlus},
                      NearBlankCase{"OneSetCellBlankCheckLatch", Mode::BlankCheck,
                                    OneSetCell(Pic16f84a, 0x3FF, 0x0000), PlacedFault::Kind::Latch},
                      NearBlankCase{"OneSetCellBlankCheckClockMinus", Mode::BlankCheck,
                                    OneSetCell(Pic16f84a, 0x3FF, 0x0000),
                                    PlacedFault::Kind::ClockMinus}),
    [](const auto& each) { return std::string(each.param.name); });

INSTANTIATE_TEST_SUITE_P(, ReadFaultsInThreeWalks,
                         ::testing::Values(NoisyCase{"Verify", Mode::Verify, &Pic16c84, true},
                                           NoisyCase{"Read", Mode::Read, &Pic16c84, true}),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace isp84::testing
