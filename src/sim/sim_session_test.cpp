#include "sim/sim_session.h"

#include <gtest/gtest.h>

#include "testing/scratch_directory.h"
#include "testing/serial_driver.h"

namespace isp84 {
namespace {

using testing::ScratchDirectory;
using testing::SerialDriver;

constexpr int LoadProgramData = 2;
constexpr int ReadProgramData = 4;
constexpr int BeginProgramming = 8;

std::unique_ptr<SimSession> Create(const SimSettings& settings) {
  std::string error;
  std::unique_ptr<SimSession> session = SimSession::Create(settings, error);
  EXPECT_TRUE(session) << error;
  return session;
}

TEST(SimSession, StartsBlankAndWritesTheImageWhenItFinishes) {
  const ScratchDirectory directory;
  SimSettings settings;
  settings.chipFile = directory.File("chip.hex");
  auto session = Create(settings);
  SerialDriver driver(session->port(), session->clock());
  driver.EnterProgramMode();
  driver.Load(LoadProgramData, 0x2805);
  driver.Program();
  driver.Write(SerialDriver::Run);

  std::string error;
  ASSERT_TRUE(session->Finish(error)) << error;
  ChipContents expected;
  expected.program[0] = 0x2805;
  EXPECT_EQ(directory.Read("chip.hex"), ChipImageText(expected));
}

TEST(SimSession, LoadsTheImageAndProtectsIt) {
  const ScratchDirectory directory;
  ChipContents image;
  image.program[0] = 0x1234;
  directory.Write("chip.hex", ChipImageText(image));
  SimSettings settings;
  settings.chipFile = directory.File("chip.hex");
  settings.protect = true;
  auto session = Create(settings);
  SerialDriver driver(session->port(), session->clock());
  driver.EnterProgramMode();
  EXPECT_EQ(driver.Read(ReadProgramData), 0);

  ChipContents expected = image;
  expected.config = 0x0F;
  EXPECT_EQ(session->contents(), expected);
}

TEST(SimSession, ContentsIncludeACycleThatHasRunItsTime) {
  auto session = Create({});
  SerialDriver driver(session->port(), session->clock());
  driver.EnterProgramMode();
  driver.Load(LoadProgramData, 0x0042);
  driver.Command(BeginProgramming);
  driver.Wait(9);
  EXPECT_EQ(session->contents().program[0], BlankWord);
  driver.Wait(1);
  EXPECT_EQ(session->contents().program[0], 0x0042);
}

TEST(SimSession, FinishCutsShortACycleThatHasNotRunItsTime) {
  const ScratchDirectory directory;
  SimSettings settings;
  settings.chipFile = directory.File("chip.hex");
  auto session = Create(settings);
  SerialDriver driver(session->port(), session->clock());
  driver.EnterProgramMode();
  driver.Load(LoadProgramData, 0x0042);
  driver.Command(BeginProgramming);
  driver.Wait(5);
  std::string error;
  ASSERT_TRUE(session->Finish(error)) << error;
  EXPECT_EQ(directory.Read("chip.hex"), ChipImageText(ChipContents()));
}

TEST(SimSession, EmptySocketReadsAllOnes) {
  const ScratchDirectory directory;
  ChipContents image;
  image.program[0] = 0;
  directory.Write("chip.hex", ChipImageText(image));
  SimSettings settings;
  settings.chipFile = directory.File("chip.hex");
  settings.noChip = true;
  auto session = Create(settings);
  SerialDriver driver(session->port(), session->clock());
  driver.EnterProgramMode();
  EXPECT_EQ(driver.Read(ReadProgramData), 0x3FFF);
}

TEST(SimSession, TracesChipEventsWithTheirTimes) {
  const ScratchDirectory directory;
  SimSettings settings;
  settings.traceFile = directory.File("trace.txt");
  auto session = Create(settings);
  SerialDriver driver(session->port(), session->clock());
  driver.EnterProgramMode();
  driver.Load(LoadProgramData, 0x2805);
  driver.Command(BeginProgramming);
  driver.Wait(30);
  driver.Command(6);
  driver.Read(ReadProgramData);
  driver.Load(LoadProgramData, 0x0001);
  driver.Command(BeginProgramming);
  driver.Write(SerialDriver::Run);
  std::string error;
  ASSERT_TRUE(session->Finish(error)) << error;

  // Entry comes with the fourth port value: 300 ms and four port writes in.
  EXPECT_EQ(directory.Read("trace.txt"),
            "  300.004000 ms  enter programming mode\n"
            "  500.052000 ms  command 2 load program data 0x2805 at 0x0000\n"
            "  500.066000 ms  programming cycle begins at 0x0000\n"
            "  510.066000 ms  programming cycle written 0x0000 := 0x2805\n"
            "  530.080000 ms  command 6 increment address -> 0x0001\n"
            "  530.094000 ms  command 4 read program data -> 0x3FFF at 0x0001\n"
            "  530.190000 ms  command 2 load program data 0x0001 at 0x0001\n"
            "  530.204000 ms  programming cycle begins at 0x0001\n"
            "  530.206000 ms  programming cycle spoiled\n"
            "  530.206000 ms  leave programming mode\n");
}

// A short exchange with the chip: a word programmed and read back.
uint16_t ProgramAndReadBack(SimSession& session) {
  SerialDriver driver(session.port(), session.clock());
  driver.EnterProgramMode();
  driver.Load(LoadProgramData, 0x2805);
  driver.Command(BeginProgramming);
  driver.Wait(30);
  return driver.Read(ReadProgramData);
}

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

struct NoiseKindCase {
  const char* name;
  NoiseRates rates;
  const char* traced;
  friend void PrintTo(const NoiseKindCase& c, std::ostream* out) { *out << c.name; }
};

class SimSessionNoise : public ::testing::TestWithParam<NoiseKindCase> {};

TEST_P(SimSessionNoise, InjectsFaultsOfItsKindAndTracesEachOne) {
  const ScratchDirectory directory;
  SimSettings settings;
  settings.traceFile = directory.File("trace.txt");
  settings.noise = GetParam().rates;
  auto session = Create(settings);
  ProgramAndReadBack(*session);
  const int64_t faults = session->noiseFaults();
  std::string error;
  ASSERT_TRUE(session->Finish(error)) << error;

  const std::string trace = directory.Read("trace.txt");
  EXPECT_GT(faults, 0);
  EXPECT_EQ(CountOf(trace, "noise: "), static_cast<std::size_t>(faults));
  EXPECT_EQ(CountOf(trace, std::string("noise: ") + GetParam().traced),
            static_cast<std::size_t>(faults));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SimSessionNoise,
    ::testing::Values(NoiseKindCase{"read", {.read = 0.2}, "the data line reads flipped"},
                      NoiseKindCase{"write", {.write = 0.2}, "the chip latches the data bit"},
                      NoiseKindCase{"clock", {.clock = 0.2}, "the chip "}));

TEST(SimSession, EveryReadOfANoisyDataLineFlipsAtRateOne) {
  SimSettings settings;
  settings.noise.read = 1;
  auto session = Create(settings);
  // The chip holds the word; each of the frame's 14 data bits reads inverted.
  EXPECT_EQ(ProgramAndReadBack(*session), 0x2805 ^ 0x3FFF);
  EXPECT_EQ(session->contents().program[0], 0x2805);
}

TEST(SimSession, NoiseReplaysWithItsSeedAndNotWithAnother) {
  const ScratchDirectory directory;
  const auto traceOf = [&](uint64_t seed) {
    SimSettings settings;
    settings.traceFile = directory.File("trace.txt");
    settings.noise = {.read = 0.01, .write = 0.01, .clock = 0.01, .seed = seed};
    auto session = Create(settings);
    ProgramAndReadBack(*session);
    std::string error;
    EXPECT_TRUE(session->Finish(error)) << error;
    return directory.Read("trace.txt");
  };
  const std::string first = traceOf(7);
  EXPECT_NE(first.find("noise: "), std::string::npos);
  EXPECT_EQ(traceOf(7), first);
  EXPECT_NE(traceOf(8), first);
}

TEST(SimSession, AQuietCableInjectsNothing) {
  auto session = Create({});
  EXPECT_EQ(ProgramAndReadBack(*session), 0x2805);
  EXPECT_EQ(session->noiseFaults(), 0);
}

using FaultKind = PlacedFault::Kind;

struct PlacedCase {
  const char* name;
  PlacedFault fault;
  uint16_t firstRead;   // what the PC reads of the word programmed
  uint16_t secondRead;  // and when it reads it again
  uint16_t held;        // what the chip holds
  int64_t latches;      // the bits the chip latched: 72 without a clock fault
  friend void PrintTo(const PlacedCase& c, std::ostream* out) { *out << c.name; }
};

class SimSessionPlacedFault : public ::testing::TestWithParam<PlacedCase> {};

// Load 0x2805, program it, read it twice: the load's command bits are the
// latches 1 to 6, its frame 7 to 22 (bit 0 of the word at 8); each read's
// frame is 16 sampled bits (bit 0 of the first at 2, of the second at 18).
TEST_P(SimSessionPlacedFault, FaultsTheNthEventOfItsKindAndNoOther) {
  const PlacedCase& c = GetParam();
  const ScratchDirectory directory;
  SimSettings settings;
  settings.traceFile = directory.File("trace.txt");
  settings.placedFaults = {c.fault};
  auto session = Create(settings);
  SerialDriver driver(session->port(), session->clock());
  driver.EnterProgramMode();
  driver.Load(LoadProgramData, 0x2805);
  driver.Program();
  EXPECT_EQ(driver.Read(ReadProgramData), c.firstRead);
  EXPECT_EQ(driver.Read(ReadProgramData), c.secondRead);
  EXPECT_EQ(session->contents().program[0], c.held);
  EXPECT_EQ(session->events().latches, c.latches);
  const int64_t faults = session->noiseFaults();
  std::string error;
  ASSERT_TRUE(session->Finish(error)) << error;

  const std::string trace = directory.Read("trace.txt");
  EXPECT_EQ(faults, 1);
  EXPECT_EQ(CountOf(trace, "fault "), 1u);
  EXPECT_EQ(CountOf(trace, "noise: "), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SimSessionPlacedFault,
    ::testing::Values(
        PlacedCase{"latch_bit0", {FaultKind::Latch, 8}, 0x2804, 0x2804, 0x2804, 72},
        PlacedCase{"latch_bit13", {FaultKind::Latch, 21}, 0x0805, 0x0805, 0x0805, 72},
        PlacedCase{"read_first_frame", {FaultKind::Read, 2}, 0x2804, 0x2805, 0x2805, 72},
        PlacedCase{"read_second_frame", {FaultKind::Read, 31}, 0x2805, 0x0805, 0x2805, 72},
        // A pulse more, or one fewer, at the second read command's first bit
        // (edge 101): the chip is out of frame and leaves the line to the pull-up.
        PlacedCase{"clock_plus", {FaultKind::ClockPlus, 101}, 0x2805, 0x3FFF, 0x2805, 73},
        PlacedCase{"clock_minus", {FaultKind::ClockMinus, 101}, 0x2805, 0x3FFF, 0x2805, 71}),
    [](const auto& each) { return std::string(each.param.name); });

TEST(SimSession, CountsEachKindOfEventAndTheCountsAtEachVppRise) {
  const ScratchDirectory directory;
  SimSettings settings;
  settings.traceFile = directory.File("trace.txt");
  // Past the end of the session: nothing is injected, the counts are traced.
  settings.placedFaults = {{FaultKind::Latch, 1'000'000}};
  auto session = Create(settings);
  SerialDriver driver(session->port(), session->clock());
  driver.EnterProgramMode();
  driver.Load(LoadProgramData, 0x2805);
  driver.EnterProgramMode();
  driver.Read(ReadProgramData);
  const CircuitEvents events = session->events();
  const std::vector<CircuitEvents> rises = session->eventsAtVppRises();
  std::string error;
  ASSERT_TRUE(session->Finish(error)) << error;

  // 6 + 16 bits sent, then 6 sent and 16 read, two clock edges each.
  EXPECT_EQ(events.latches, 44);
  EXPECT_EQ(events.reads, 16);
  EXPECT_EQ(events.clockEdges, 88);
  ASSERT_EQ(rises.size(), 2u);
  EXPECT_EQ(rises[0].clockEdges, 0);
  EXPECT_EQ(rises[1].latches, 22);
  EXPECT_EQ(rises[1].clockEdges, 44);
  EXPECT_EQ(session->noiseFaults(), 0);
  EXPECT_TRUE(directory.Read("trace.txt").ends_with("events: latch 44, read 16, clock 88\n"));
}

TEST(SimSession, ReportsFilesItCannotUse) {
  const ScratchDirectory directory;
  directory.Write("bad.hex", "junk\n");
  SimSettings badImage;
  badImage.chipFile = directory.File("bad.hex");
  SimSettings noTraceDirectory;
  noTraceDirectory.traceFile = directory.File("missing/trace.txt");
  const std::pair<SimSettings, std::string> cases[] = {
      {badImage, "chip image " + directory.File("bad.hex") +
                     ": line 1: not a record (a record starts with ':')"},
      {noTraceDirectory, "cannot create trace file " + directory.File("missing/trace.txt") +
                             ": No such file or directory"},
  };
  for (const auto& [settings, expected] : cases) {
    std::string error;
    EXPECT_FALSE(SimSession::Create(settings, error));
    EXPECT_EQ(error, expected);
  }
}

}  // namespace
}  // namespace isp84
