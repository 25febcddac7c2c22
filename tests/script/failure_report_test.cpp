#include <gtest/gtest.h>

#include <cerrno>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "script/small_file.h"
#include "testing/child_process.h"
#include "testing/scratch_directory.h"

namespace isp84::testing {
namespace {

const std::string Example = ISP84_EXAMPLES_DIR "/blink84a.hex";

struct FailureCase {
  const char* name;
  std::vector<std::string> arguments;  // "DIR/" stands for the scratch directory
  int exitCode;
  const char* reason;
  const char* file;       // the report's file, "DIR/" as above; null for none
  const char* errorLine;  // what standard error says
};

void PrintTo(const FailureCase& c, std::ostream* out) {
  *out << c.name;
}

std::string InDirectory(const ScratchDirectory& directory, std::string text) {
  if (text.starts_with("DIR/")) return directory.File(text.substr(4));
  return text;
}

// Every run writes its report and log line, also one that ends before the
// chip is touched, with a reason a script can test.
const FailureCase FailureCases[] = {
    {"MissingFile",
     {"DIR/none.hex"},
     1,
     "file",
     "DIR/none.hex",
     "none.hex: No such file or directory"},
    {"BadRecord", {"DIR/bad.hex"}, 1, "bad-hex", "DIR/bad.hex", "line 2 is no Intel HEX record"},
    {"Port", {"-P", "0x10", Example}, 1, "port", nullptr, "system board"},
    {"CounterMissing",
     {"--serial", "0", "--serial-file", "DIR/counter", Example},
     ENOENT,
     "serial",
     nullptr,
     "echo 1 > "},
    {"OtherPart", {"-p", "16f628a", Example}, 1, "part", Example.c_str(), ""},
    {"ChipDiffers", {"--verify", Example}, 1, "verify", Example.c_str(), ""},
    {"Signal", {"--signal", "INT@1000", Example}, 130, "signal", Example.c_str(), ""},
};

class FailureReport : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureReport, NamesTheReasonInTheReportAndTheLog) {
  const FailureCase& c = GetParam();
  const ScratchDirectory directory;
  directory.Write("bad.hex", ":020000000528D1\n:0200 0000528D1\n");
  std::vector<std::string> arguments = {ISP84_SIM, "--socket",           "16f84a", "--json", "-q",
                                        "--log",   directory.File("log")};
  for (const std::string& argument : c.arguments) {
    arguments.push_back(InDirectory(directory, argument));
  }
  const ChildEnd end = RunChild({.arguments = arguments});
  EXPECT_EQ(end.exitCode, c.exitCode) << end.err;
  EXPECT_NE(end.err.find(c.errorLine), std::string::npos) << end.err;
  const nlohmann::json report = nlohmann::json::parse(end.out);
  const nlohmann::json logged = nlohmann::json::parse(directory.Read("log"));
  for (const nlohmann::json& json : {report, logged}) {
    EXPECT_EQ(json["reason"], c.reason);
    EXPECT_TRUE(json["message"].is_string());
    EXPECT_EQ(json["exitCode"], c.exitCode);
    if (c.file) {
      EXPECT_EQ(json["file"], InDirectory(directory, c.file));
    } else {
      EXPECT_EQ(json["file"], nullptr);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FailureReport, ::testing::ValuesIn(FailureCases),
                         [](const auto& each) { return std::string(each.param.name); });

TEST(FailureReport, SuccessHasNoReason) {
  const ChildEnd end =
      RunChild({.arguments = {ISP84_SIM, "--socket", "16f84a", "--json", "-q", Example}});
  EXPECT_EQ(end.exitCode, 0) << end.err;
  const nlohmann::json json = nlohmann::json::parse(end.out);
  EXPECT_EQ(json["reason"], nullptr);
  EXPECT_EQ(json["message"], nullptr);
  EXPECT_EQ(json["mismatches"], nlohmann::json::array());
}

// A chip that holds another program differs in many words: the first in
// full, the rest as a count.
TEST(FailureReport, ListsTheFirstMismatchesAndCountsTheRest) {
  const ChildEnd end = RunChild({.arguments = {ISP84_SIM, "--socket", "16f628a", "--json", "-q",
                                               "--verify", ISP84_EXAMPLES_DIR "/blink628a.hex"}});
  EXPECT_EQ(end.exitCode, 1) << end.err;
  const nlohmann::json json = nlohmann::json::parse(end.out);
  int32_t verifyErrors = 0;
  for (const auto& [name, region] : json["regions"].items())
    verifyErrors += region["verifyErrors"].get<int32_t>();
  ASSERT_EQ(json["mismatches"].size(), 16U);
  EXPECT_EQ(json["moreMismatches"], verifyErrors - 16);
  EXPECT_EQ(json["mismatches"][0]["region"], "program");
  EXPECT_EQ(json["mismatches"][0]["address"], 0);
  EXPECT_EQ(json["mismatches"][0]["chip"], 0x3FFF);
}

TEST(FailureReport, CheckNamesThePartItFound) {
  const ChildEnd end =
      RunChild({.arguments = {ISP84_SIM, "--socket", "16f84a", "--check", "--json", "-q"}});
  const nlohmann::json json = nlohmann::json::parse(end.out);
  EXPECT_EQ(json["part"], "PIC16F84A");
  EXPECT_EQ(json["deviceId"].get<int32_t>() & 0x3FE0, 0x0560);
}

// One object a line, each chip's, then the counts: what json.load of each
// line, or jq, takes.
TEST(FailureReport, LoopWritesJsonLines) {
  const ScratchDirectory directory;
  directory.Write("prog.hex", SmallFile(Pic16f84a));
  const ChildEnd end = RunChild(
      {.arguments = {ISP84_SIM, "--socket", "16f84a", "--chips",
                     directory.File("a.hex") + "," + directory.File("b.hex") + ":0001=0000",
                     "--loop", "--json", "-q", directory.File("prog.hex")}});
  EXPECT_EQ(end.exitCode, 1) << end.err;
  std::istringstream lines(end.out);
  std::vector<nlohmann::json> records;
  for (std::string line; std::getline(lines, line);) records.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(records.size(), 3U) << end.out;
  EXPECT_EQ(records[0]["result"], "success");
  EXPECT_EQ(records[1]["result"], "failure");
  EXPECT_EQ(records[2], nlohmann::json::parse(
                            R"({"schema":"isp84-loop/1","passed":1,"failed":1,"exitCode":1})"));
}

}  // namespace
}  // namespace isp84::testing
