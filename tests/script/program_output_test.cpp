#include <gtest/gtest.h>

#include <cerrno>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "chip/part.h"
#include "testing/child_process.h"

namespace isp84::testing {
namespace {

ChildEnd RunSim(std::vector<std::string> arguments, ChildOutput output = ChildOutput::Kept) {
  arguments.insert(arguments.begin(), ISP84_SIM);
  return RunChild({.arguments = arguments, .output = output});
}

const std::string Example = ISP84_EXAMPLES_DIR "/blink84a.hex";

struct OutputCase {
  const char* name;
  std::vector<std::string> options;
  bool jsonOut;    // standard output holds the report, and only it
  bool textOnErr;  // the text for a person is on standard error
};

void PrintTo(const OutputCase& c, std::ostream* out) {
  *out << c.name;
}

const OutputCase OutputCases[] = {
    {"JsonPutsTheTextOnStandardError", {"--json"}, true, true},
    {"JsonQuietLeavesOnlyTheReport", {"--json", "--quiet"}, true, false},
    {"QuietAloneSaysNothing", {"-q"}, false, false},
};

class Output : public ::testing::TestWithParam<OutputCase> {};

TEST_P(Output, GoesWhereTheOptionsSay) {
  const OutputCase& c = GetParam();
  std::vector<std::string> arguments = {"--socket", "16f84a", Example};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  const ChildEnd end = RunSim(arguments);
  EXPECT_EQ(end.exitCode, 0) << end.err;
  if (c.jsonOut) {
    const nlohmann::json json = nlohmann::json::parse(end.out);
    EXPECT_EQ(json["result"], "success");
    EXPECT_EQ(json["part"], "PIC16F84A");
    EXPECT_EQ(json["file"], Example);
  } else {
    EXPECT_EQ(end.out, "");
  }
  EXPECT_EQ(end.err.find("Verify done:        No errors") != std::string::npos, c.textOnErr)
      << end.err;
  if (!c.textOnErr) {
    EXPECT_EQ(end.err, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Output, ::testing::ValuesIn(OutputCases),
                         [](const auto& each) { return std::string(each.param.name); });

// A report that cannot be written fails a run that succeeded, with the
// error's number, as the console does.
TEST(Output, ReportOnAFullDiskIsAFailure) {
  const ChildEnd end = RunSim({"--socket", "16f84a", "--json", "-q", Example}, ChildOutput::Full);
  EXPECT_EQ(end.exitCode, ENOSPC);
  EXPECT_EQ(end.err, "isp84-sim: cannot write to standard output: No space left on device\n");
}

TEST(Output, ListPartsAsJson) {
  const ChildEnd end = RunSim({"--list-parts", "--json"});
  ASSERT_EQ(end.exitCode, 0);
  const nlohmann::json json = nlohmann::json::parse(end.out);
  EXPECT_EQ(json["schema"], "isp84-parts/1");
  ASSERT_EQ(json["parts"].size(), std::size(Parts));
  EXPECT_EQ(json["parts"][0]["name"], "PIC16C84");
  EXPECT_EQ(json["parts"][0]["deviceId"], nullptr);
  EXPECT_EQ(json["parts"][1]["option"], "16f84a");
  EXPECT_EQ(json["parts"][1]["deviceId"]["value"], 0x0560);
}

}  // namespace
}  // namespace isp84::testing
