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
