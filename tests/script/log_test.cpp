#include <gtest/gtest.h>

#include <cerrno>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/scratch_directory.h"

namespace isp84::testing {
namespace {

const std::string Example = ISP84_EXAMPLES_DIR "/blink84a.hex";

std::vector<std::string> SimArguments(const std::string& log, std::vector<std::string> more = {}) {
  std::vector<std::string> arguments = {ISP84_SIM, "--socket", "16f84a", "-q", "--log", log};
  arguments.insert(arguments.end(), more.begin(), more.end());
  arguments.push_back(Example);
  return arguments;
}

// Every line of the log, each parsed; a line that is no whole JSON object
// fails the test.
std::vector<nlohmann::json> Records(const std::string& text) {
  std::vector<nlohmann::json> records;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    records.push_back(nlohmann::json::parse(line));
  }
  EXPECT_TRUE(text.empty() || text.back() == '\n');
  return records;
}

TEST(Log, EachRunAppendsOneLine) {
  const ScratchDirectory directory;
  const std::string log = directory.File("runs.jsonl");
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(RunChild({.arguments = SimArguments(log)}).exitCode, 0);
  }
  const std::vector<nlohmann::json> records = Records(directory.Read("runs.jsonl"));
  ASSERT_EQ(records.size(), 2u);
  for (const nlohmann::json& record : records) {
    EXPECT_EQ(record["schema"], "isp84-run/1");
    EXPECT_EQ(record["part"], "PIC16F84A");
    EXPECT_EQ(record["file"], Example);
    EXPECT_EQ(record["result"], "success");
    EXPECT_TRUE(record["time"].get<std::string>().ends_with("Z"));
  }
}

// A signal anywhere in the run: the run ends as it does without a log, and
// its line, whole, says so.
TEST(Log, ASignalAtEachPointLeavesOneWholeLine) {
  const ScratchDirectory directory;
  const std::string log = directory.File("runs.jsonl");
  const char* const times[] = {"0", "1", "20", "60", "100000"};
  std::vector<int> exitCodes;
  for (const char* ms : times) {
    const ChildEnd end =
        RunChild({.arguments = SimArguments(log, {"--signal", std::string("INT@") + ms})});
    exitCodes.push_back(end.exitCode);
  }
  const std::vector<nlohmann::json> records = Records(directory.Read("runs.jsonl"));
  ASSERT_EQ(records.size(), std::size(times));
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i]["exitCode"], exitCodes[i]) << times[i];
    EXPECT_EQ(records[i]["result"], exitCodes[i] == 130 ? "interrupted" : "success") << times[i];
  }
  EXPECT_EQ(exitCodes.front(), 130);
  EXPECT_EQ(exitCodes.back(), 0);
}

// Several runs at once on one log: a line each, none torn or interleaved.
TEST(Log, RunsAtOnceNeverTearALine) {
  const ScratchDirectory directory;
  const std::string log = directory.File("runs.jsonl");
  constexpr int Runs = 8;
  for (const int exitCode : RunChildrenAtOnce(SimArguments(log), Runs)) EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(Records(directory.Read("runs.jsonl")).size(), static_cast<std::size_t>(Runs));
}

struct LogFault {
  const char* name;
  const char* log;
  int exitCode;
  const char* err;
  bool chipTouched;
};

void PrintTo(const LogFault& c, std::ostream* out) {
  *out << c.name;
}

// A log that cannot be opened stops the run before the chip is touched; one
// that cannot be written fails a run that succeeded.
const LogFault LogFaultCases[] = {
    {"CannotBeOpened", "missing/runs.jsonl", ENOENT, "cannot open the log ", false},
    {"DiskFull", "/dev/full", ENOSPC, "cannot write the log ", true},
};

class LogFaults : public ::testing::TestWithParam<LogFault> {};

TEST_P(LogFaults, AreReportedAndFailTheRun) {
  const LogFault& c = GetParam();
  const ScratchDirectory directory;
  const std::string log = c.log[0] == '/' ? c.log : directory.File(c.log);
  const std::string chip = directory.File("chip.hex");
  const ChildEnd end = RunChild({.arguments = SimArguments(log, {"--chip", chip})});
  EXPECT_EQ(end.exitCode, c.exitCode);
  EXPECT_TRUE(end.err.starts_with(std::string("isp84-sim: ") + c.err + log + ": ")) << end.err;
  EXPECT_EQ(directory.Read("chip.hex").empty(), !c.chipTouched);
}

INSTANTIATE_TEST_SUITE_P(Cases, LogFaults, ::testing::ValuesIn(LogFaultCases),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace isp84::testing
