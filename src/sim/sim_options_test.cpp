#include "sim/sim_options.h"

#include <gtest/gtest.h>

#include <csignal>

namespace isp84 {
namespace {

using Action = SimCommandLine::Action;
using Kind = OscillatorMode::Kind;

void PrintArguments(const std::vector<std::string>& arguments, std::ostream* out) {
  for (const std::string& argument : arguments) {
    *out << "'" << argument << "' ";
  }
}

// The programmer's options, as far as the simulator needs to know them.
constexpr OptionText ProgrammerOptions[] = {
    {"-p, --part", "PART", ""}, {"--read", "FILE", ""}, {"--force", "", ""}};

SimCommandLine Parse(std::vector<std::string> arguments) {
  return ParseSimCommandLine(arguments, ProgrammerOptions);
}

TEST(SimOptions, NoArgumentsRunTheProgrammerWithoutArguments) {
  const SimCommandLine line = Parse({});
  EXPECT_EQ(line.action, Action::Run);
  EXPECT_TRUE(line.programmerArguments.empty());
  EXPECT_TRUE(line.settings.chipFile.empty());
  EXPECT_EQ(line.settings.oscillator.kind, Kind::Ok);
  EXPECT_EQ(line.settings.signal.number, 0);
}

TEST(SimOptions, SignalNamesEachStopSignal) {
  struct Case {
    const char* value;
    int number;
    int64_t milliseconds;
  };
  for (const Case& c : {Case{"INT@0", SIGINT, 0}, Case{"TERM@2760", SIGTERM, 2760},
                        Case{"HUP@9223372036854", SIGHUP, 9'223'372'036'854}}) {
    const SimCommandLine line = Parse({std::string("--signal=") + c.value});
    ASSERT_EQ(line.action, Action::Run) << line.error;
    EXPECT_EQ(line.settings.signal.number, c.number) << c.value;
    EXPECT_EQ(line.settings.signal.milliseconds, c.milliseconds) << c.value;
  }
}

TEST(SimOptions, TakesEveryOptionInBothForms) {
  const SimCommandLine line =
      Parse({"--chip", "a.hex", "--protect", "--no-chip", "--oscillator=stop=250", "--stuck",
             "0x0010=3FFF", "--stuck=2100=0xab", "--trace=t.txt", "--vcd", "d.vcd", "--realtime",
             "--socket=PIC16F84A", "--data-line=stuck-high", "--no-vpp", "--signal", "HUP@1500",
             "prog.hex", "x"});
  ASSERT_EQ(line.action, Action::Run) << line.error;
  EXPECT_EQ(line.settings.socket, &Pic16f84a);
  EXPECT_EQ(line.settings.faults.dataLine, CircuitFaults::DataLine::StuckHigh);
  EXPECT_TRUE(line.settings.faults.noVpp);
  EXPECT_EQ(line.settings.chipFile, "a.hex");
  EXPECT_TRUE(line.settings.protect);
  EXPECT_TRUE(line.settings.noChip);
  EXPECT_EQ(line.settings.oscillator.kind, Kind::Stop);
  EXPECT_EQ(line.settings.oscillator.stopAfterMilliseconds, 250);
  EXPECT_EQ(line.settings.stuck, (std::map<int32_t, uint16_t>{{0x0010, 0x3FFF}, {0x2100, 0xAB}}));
  EXPECT_EQ(line.settings.traceFile, "t.txt");
  EXPECT_EQ(line.settings.vcdFile, "d.vcd");
  EXPECT_TRUE(line.settings.realtime);
  EXPECT_EQ(line.settings.signal.number, SIGHUP);
  EXPECT_EQ(line.settings.signal.milliseconds, 1500);
  EXPECT_EQ(line.programmerArguments, (std::vector<std::string>{"prog.hex", "x"}));
}

struct ArgumentsCase {
  std::vector<std::string> arguments;
  std::vector<std::string> programmer;
  friend void PrintTo(const ArgumentsCase& c, std::ostream* out) {
    PrintArguments(c.arguments, out);
  }
};

class SimOptionsProgrammerLine : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(SimOptionsProgrammerLine, HoldsEveryArgumentNotTheSimulatorsAndAllAfterDoubleDash) {
  const SimCommandLine line = Parse(GetParam().arguments);
  ASSERT_EQ(line.action, Action::Run) << line.error;
  EXPECT_EQ(line.programmerArguments, GetParam().programmer);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SimOptionsProgrammerLine,
    ::testing::Values(ArgumentsCase{{"prog", "--protect"}, {"prog"}},
                      ArgumentsCase{{"--protect", "--", "--chip", "x"}, {"--chip", "x"}},
                      ArgumentsCase{{"--", "--"}, {"--"}},
                      ArgumentsCase{{"-", "prog"}, {"-", "prog"}},
                      ArgumentsCase{{"--oscillator", "high", "prog"}, {"prog"}},
                      ArgumentsCase{{"--read", "r.hex", "--no-chip", "--force", "-p", "16f84"},
                                    {"--read", "r.hex", "--force", "-p", "16f84"}}));

TEST(SimOptions, HelpAndVersionStopTheParse) {
  EXPECT_EQ(Parse({"-h", "--bad"}).action, Action::Help);
  EXPECT_EQ(Parse({"--protect", "--help"}).action, Action::Help);
  EXPECT_EQ(Parse({"--version"}).action, Action::Version);
}

struct BadCase {
  std::vector<std::string> arguments;
  std::string error;
  friend void PrintTo(const BadCase& c, std::ostream* out) { PrintArguments(c.arguments, out); }
};

constexpr const char* FaultUsage =
    "--fault needs KIND@N, KIND one of latch, read, clock+ or clock-, N from 1, got ";

constexpr const char* ResidualUsage =
    "--residual-vdd needs V or V@N, V volts from 0 to 5, N from 1, got ";

class SimOptionsBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(SimOptionsBad, IsAnErrorThatSaysWhy) {
  const SimCommandLine line = Parse(GetParam().arguments);
  EXPECT_EQ(line.action, Action::Error);
  EXPECT_EQ(line.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SimOptionsBad,
    ::testing::Values(
        BadCase{{"--chip"}, "--chip needs a value"}, BadCase{{"--trace="}, "--trace needs a value"},
        BadCase{{"--protect=yes"}, "--protect takes no value"},
        BadCase{{"--oscillator", "fast"},
                "--oscillator needs ok, high, low or stop=MS, got 'fast'"},
        BadCase{{"--oscillator=stop=-1"},
                "--oscillator needs ok, high, low or stop=MS, got 'stop=-1'"},
        BadCase{{"--oscillator=stop=99999999999999999999"},
                "--oscillator needs ok, high, low or stop=MS, got 'stop=99999999999999999999'"},
        BadCase{{"--signal", "KILL@5"},
                "--signal needs NAME@MS, NAME one of INT, TERM or HUP, got 'KILL@5'"},
        BadCase{{"--signal", "INT"},
                "--signal needs NAME@MS, NAME one of INT, TERM or HUP, got 'INT'"},
        BadCase{{"--signal", "int@5"},
                "--signal needs NAME@MS, NAME one of INT, TERM or HUP, got 'int@5'"},
        BadCase{{"--signal", "TERM@-1"},
                "--signal needs NAME@MS, NAME one of INT, TERM or HUP, got 'TERM@-1'"},
        BadCase{{"--signal", "HUP@9223372036855"},
                "--signal needs NAME@MS, NAME one of INT, TERM or HUP, got 'HUP@9223372036855'"},
        BadCase{{"--stuck", "0x10"}, "--stuck needs ADDR=VALUE, got '0x10'"},
        BadCase{{"--stuck", "0x10=zz"}, "--stuck needs hexadecimal ADDR=VALUE, got '0x10=zz'"},
        BadCase{{"--stuck", "=1"}, "--stuck needs hexadecimal ADDR=VALUE, got '=1'"},
        BadCase{{"--stuck", "0x2004=0"}, "--stuck: 0x2004 is not a cell of the chip"},
        BadCase{{"--stuck", "12007=0"}, "--stuck: 12007 is not a cell of the chip"},
        BadCase{{"--stuck", "0x10=10000"}, "--stuck: value 10000 is above FFFF"},
        // A value the cell cannot hold, against the part in the socket
        // wherever --socket stands.
        BadCase{{"--stuck", "0x10=4000"},
                "--stuck: value 0x4000 is wider than the cell at 0x0010 (0x3FFF)"},
        BadCase{{"--stuck", "0x2100=1AB"},
                "--stuck: value 0x01AB is wider than the cell at 0x2100 (0x00FF)"},
        BadCase{{"--stuck", "0x0200=0", "--socket", "16f83"},
                "--stuck: 0x0200 is not a cell of the chip"},
        BadCase{{"--chips", "a.hex,,b.hex"},
                "--chips needs IMAGE[:ADDR=VALUE...] for each chip, got 'a.hex,,b.hex'"},
        BadCase{{"--chips", ":0=0"},
                "--chips needs IMAGE[:ADDR=VALUE...] for each chip, got ':0=0'"},
        BadCase{{"--chips", "a.hex:0x10"}, "--stuck needs ADDR=VALUE, got '0x10'"},
        BadCase{{"--chips", "a.hex:0x2100=1AB"},
                "--stuck: value 0x01AB is wider than the cell at 0x2100 (0x00FF)"},
        BadCase{{"--chips", "a.hex", "--chip", "b.hex"},
                "--chips takes the place of --chip, --no-chip and --protect"},
        BadCase{{"--data-line", "open"}, "--data-line needs stuck-low or stuck-high, got 'open'"},
        BadCase{{"--noise", "hum=0.1"},
                "--noise needs read=RATE, write=RATE or clock=RATE, got 'hum=0.1'"},
        BadCase{{"--noise", "read"},
                "--noise needs read=RATE, write=RATE or clock=RATE, got 'read'"},
        BadCase{{"--noise", "read=1.5"},
                "--noise: the rate must be a chance from 0 to 1, got '1.5'"},
        BadCase{{"--noise", "clock=-1e-3"},
                "--noise: the rate must be a chance from 0 to 1, got '-1e-3'"},
        BadCase{{"--noise", "write=nan"},
                "--noise: the rate must be a chance from 0 to 1, got 'nan'"},
        BadCase{{"--noise", "write="}, "--noise: the rate must be a chance from 0 to 1, got ''"},
        BadCase{{"--fault", "latch"}, FaultUsage + std::string("'latch'")},
        BadCase{{"--fault", "clock@5"}, FaultUsage + std::string("'clock@5'")},
        BadCase{{"--fault", "read@0"}, FaultUsage + std::string("'read@0'")},
        BadCase{{"--fault", "latch@-3"}, FaultUsage + std::string("'latch@-3'")},
        BadCase{{"--fault", "clock+@"}, FaultUsage + std::string("'clock+@'")},
        BadCase{{"--residual-vdd", "5.1"}, ResidualUsage + std::string("'5.1'")},
        BadCase{{"--residual-vdd", "-0.1"}, ResidualUsage + std::string("'-0.1'")},
        BadCase{{"--residual-vdd", "nan"}, ResidualUsage + std::string("'nan'")},
        BadCase{{"--residual-vdd", "1.3V"}, ResidualUsage + std::string("'1.3V'")},
        BadCase{{"--residual-vdd", "1@0"}, ResidualUsage + std::string("'1@0'")},
        BadCase{{"--residual-vdd", "@2"}, ResidualUsage + std::string("'@2'")},
        BadCase{{"--residual-vdd", "1@"}, ResidualUsage + std::string("'1@'")},
        BadCase{{"--seed", "-1"}, "--seed needs a whole number, got '-1'"},
        BadCase{{"--seed", "0x10"}, "--seed needs a whole number, got '0x10'"},
        BadCase{{"--socket", "16cr84"},
                "the PIC16CR84 has ROM program memory, which cannot be programmed"},
        BadCase{{"--socket", "16f628"},
                "unknown part '16f628' (parts: 16c84, 16f84a, 16f84, 16f83, 16f627a, 16f628a, "
                "16f648a, 16f873a, 16f874a, 16f876a, 16f877a, 12f629, 12f675, 16f630, 16f676)"}));

TEST(SimOptions, ChipsTakesEachImageWithItsOwnStuckCells) {
  const SimSettings settings = Parse({"--chips", "a.hex,b.hex:0004=3FFF:2100=0,c.hex"}).settings;
  ASSERT_EQ(settings.socketSequence.size(), 3U);
  EXPECT_EQ(settings.socketSequence[0].image, "a.hex");
  EXPECT_TRUE(settings.socketSequence[0].stuck.empty());
  EXPECT_EQ(settings.socketSequence[1].image, "b.hex");
  EXPECT_EQ(settings.socketSequence[1].stuck,
            (std::map<int32_t, uint16_t>{{0x0004, 0x3FFF}, {0x2100, 0}}));
  EXPECT_EQ(settings.socketSequence[2].image, "c.hex");
}

TEST(SimOptions, FaultPlacesEachKindAndRepeats) {
  using FaultKind = PlacedFault::Kind;
  const SimCommandLine line = Parse({"--fault", "latch@1", "--fault=read@77", "--fault",
                                     "clock+@9223372036854775807", "--fault", "clock-@12"});
  ASSERT_EQ(line.action, Action::Run) << line.error;
  const std::vector<std::pair<FaultKind, int64_t>> expected = {
      {FaultKind::Latch, 1},
      {FaultKind::Read, 77},
      {FaultKind::ClockPlus, 9'223'372'036'854'775'807},
      {FaultKind::ClockMinus, 12}};
  std::vector<std::pair<FaultKind, int64_t>> placed;
  for (const PlacedFault& fault : line.settings.placedFaults) {
    placed.emplace_back(fault.kind, fault.position);
  }
  EXPECT_EQ(placed, expected);
}

TEST(SimOptions, ResidualVddTakesVoltsAtEverySwitchOffOrTheNth) {
  struct Case {
    const char* value;
    double volts;
    int64_t at;
  };
  for (const Case& c :
       {Case{"1.31", 1.31, 0}, Case{"0", 0, 0}, Case{"5", 5, 0}, Case{"2.4@3", 2.4, 3}}) {
    const SimCommandLine line = Parse({"--residual-vdd", c.value});
    ASSERT_EQ(line.action, Action::Run) << line.error;
    EXPECT_EQ(line.settings.faults.residualVdd, c.volts) << c.value;
    EXPECT_EQ(line.settings.faults.residualAt, c.at) << c.value;
  }
}

struct NoiseCase {
  std::vector<std::string> arguments;
  NoiseRates rates;
  friend void PrintTo(const NoiseCase& c, std::ostream* out) { PrintArguments(c.arguments, out); }
};

class SimOptionsNoise : public ::testing::TestWithParam<NoiseCase> {};

TEST_P(SimOptionsNoise, SetsEachKindsRateAndTheSeed) {
  const SimCommandLine line = Parse(GetParam().arguments);
  ASSERT_EQ(line.action, Action::Run) << line.error;
  const NoiseRates& rates = line.settings.noise;
  EXPECT_EQ(rates.read, GetParam().rates.read);
  EXPECT_EQ(rates.write, GetParam().rates.write);
  EXPECT_EQ(rates.clock, GetParam().rates.clock);
  EXPECT_EQ(rates.seed, GetParam().rates.seed);
}

// Repeatable, one kind per row; the last rate of a kind wins; seed 1 by default.
INSTANTIATE_TEST_SUITE_P(
    Lines, SimOptionsNoise,
    ::testing::Values(NoiseCase{{}, {}}, NoiseCase{{"--noise", "read=1e-4"}, {.read = 1e-4}},
                      NoiseCase{{"--noise=write=0.5", "--seed", "42"}, {.write = 0.5, .seed = 42}},
                      NoiseCase{{"--noise", "clock=1", "--noise", "read=0", "--noise=clock=0.25"},
                                {.clock = 0.25}},
                      NoiseCase{{"--noise", "read=1e-3", "--noise", "write=1e-5", "--noise",
                                 "clock=1e-6", "--seed=18446744073709551615"},
                                {1e-3, 1e-5, 1e-6, 18446744073709551615u}}));

TEST(SimOptions, TakesItsOwnOptionsAnywhereAndRefusesOnesOfNeitherProgram) {
  const SimCommandLine line = Parse({"--protect", "-p", "16f84", "prog.hex", "--no-chip"});
  ASSERT_EQ(line.action, Action::Run) << line.error;
  EXPECT_TRUE(line.settings.protect);
  EXPECT_TRUE(line.settings.noChip);
  EXPECT_EQ(line.programmerArguments, (std::vector<std::string>{"-p", "16f84", "prog.hex"}));

  const SimCommandLine bad = Parse({"prog.hex", "--no-chips"});
  EXPECT_EQ(bad.action, Action::Error);
  EXPECT_EQ(bad.error, "unknown option --no-chips");
}

TEST(SimOptions, UsageShowsEachOptionInOneColumn) {
  EXPECT_EQ(SimUsage(),
            "Usage: isp84-sim [SIM OPTIONS] [--] [isp84 OPTIONS] [FILE]\n"
            "Runs isp84 on a simulated programmer circuit and chip. The simulator's\n"
            "options and isp84's stand in any order; all after \"--\" is isp84's.\n"
            "\n"
            "  --socket PART        the part in the socket (isp84 --list-parts);\n"
            "                       default 16c84\n"
            "  --chip FILE          the chip's memory lives in FILE (Intel HEX), read at the\n"
            "                       start when it exists and written back at the end\n"
            "  --protect            the chip starts code-protected\n"
            "  --no-chip            the socket is empty: nothing drives the data line\n"
            "  --oscillator MODE    ok (default), high, low, or stop=MS (stops after MS\n"
            "                       milliseconds of simulated time)\n"
            "  --data-line FAULT    stuck-low or stuck-high: the data line reads so always\n"
            "  --no-vpp             MCLR never reaches the programming voltage\n"
            "  --residual-vdd V     a VDD switch that does not cut (with isp84's --vdd-switch):\n"
            "                       the chip keeps V volts while its VDD is off; V@N: at the\n"
            "                       Nth switch-off only. From the chip's power-on reset level\n"
            "                       (0.1 V) up, the chip keeps its state and does not reset\n"
            "  --stuck ADDR=VALUE   the cell at word address ADDR always reads VALUE (both\n"
            "                       hexadecimal); repeatable\n"
            "  --noise KIND=RATE    a noisy cable: the chance per event of a fault, KIND read\n"
            "                       (a data line read flips), write (a data bit the chip\n"
            "                       latches flips) or clock (the chip sees a spurious clock\n"
            "                       pulse, or misses one); repeatable\n"
            "  --seed N             seeds the noise, so that a run replays (default 1)\n"
            "  --fault KIND@N       one fault at the Nth event of its kind from the start: KIND\n"
            "                       latch (the Nth data bit the chip latches flips), read (the\n"
            "                       Nth data bit isp84 samples reads flipped), clock+ (a\n"
            "                       spurious clock pulse at the Nth clock edge) or clock- (the\n"
            "                       chip misses the Nth clock edge); repeatable\n"
            "  --trace FILE         one line per chip event, with its simulated time\n"
            "  --vcd FILE           the port's lines as a Value Change Dump, in simulated time\n"
            "  --realtime           simulated time follows the wall clock\n"
            "  --chips LIST         chip images put in the socket one after another: IMAGE or\n"
            "                       IMAGE:ADDR=VALUE... (its stuck cells), comma-separated; each\n"
            "                       taken out once isp84 leaves it running 1.5 s, the socket\n"
            "                       then empty 1 s; after the last, a SIGINT\n"
            "  --signal NAME@MS     SIGINT, SIGTERM or SIGHUP (NAME INT, TERM or HUP) reaches\n"
            "                       isp84 after MS milliseconds of simulated time\n"
            "  -h, --help           show this help\n"
            "  --version            show the version\n");
}

}  // namespace
}  // namespace isp84
