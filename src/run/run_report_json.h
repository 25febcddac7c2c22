#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "run/request.h"
#include "run/run_report.h"

namespace isp84 {

// The version of what RunReportJson and LogRecordJson write; a change that
// a script could trip over (a field renamed, removed or given another
// meaning) gives it a new number.
inline constexpr std::string_view RunSchema = "isp84-run/1";

// The mode as the report names it: "program" (or "reset" without a file),
// "read", "verify", "erase", "check", "blank-check".
std::string_view ModeName(const Request& request);

// The run as one JSON object over several lines, ending in a line end
// (docs/json.md); with --loop, on one line, as each chip's is one of many.
std::string RunReportJson(const RunReport& report, const Request& request);

// --loop's last line: how many chips passed and failed, and the exit code.
std::string LoopSummaryJson(int32_t passed, int32_t failed, int exitCode);

// The run as one JSON Lines record: one line, its line end included, with
// the time the run ended, as ISO 8601 in UTC.
std::string LogRecordJson(const RunReport& report, const Request& request, std::string_view time);

// The parts as one JSON array, for --list-parts --json.
std::string PartListJson();

}  // namespace isp84
