#include "run/run_report_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace isp84 {
namespace {

struct ResultCase {
  int exitCode;
  bool interrupted;
  const char* result;
};

TEST(RunReportJson, ResultNamesTheExitCode) {
  const ResultCase cases[] = {{0, false, "success"},
                              {1, false, "failure"},
                              {3, false, "blank-or-empty"},
                              {130, true, "interrupted"},
                              {28, false, "error"}};
  for (const ResultCase& c : cases) {
    RunReport report;
    report.exitCode = c.exitCode;
    report.interrupted = c.interrupted;
    const auto json = nlohmann::json::parse(RunReportJson(report, Request{}));
    EXPECT_EQ(json["result"], c.result) << c.exitCode;
    EXPECT_EQ(json["exitCode"], c.exitCode);
    EXPECT_EQ(json["mode"], "reset");
  }
}

// A file name is bytes: one that is not UTF-8 still gives a report.
TEST(RunReportJson, FileNameThatIsNotUtf8) {
  RunReport report;
  report.file = "a\xff\n\"b";
  const auto json = nlohmann::json::parse(RunReportJson(report, Request{}));
  EXPECT_EQ(json["file"], "a\xEF\xBF\xBD\n\"b");
}

TEST(RunReportJson, LogRecordIsOneLineStartingWithTheTime) {
  RunReport report;
  report.serial = "0042";
  const std::string line = LogRecordJson(report, Request{}, "2026-01-02T03:04:05Z");
  ASSERT_TRUE(line.ends_with("\n"));
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  EXPECT_TRUE(line.starts_with(R"({"time":"2026-01-02T03:04:05Z","schema":"isp84-run/1",)"))
      << line;
  EXPECT_EQ(nlohmann::json::parse(line)["serial"], "0042");
}

}  // namespace
}  // namespace isp84
