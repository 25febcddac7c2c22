#include "run/run_report_json.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "chip/region_choice.h"
#include "run/run_outcome.h"

namespace isp84 {
namespace {

using Json = nlohmann::ordered_json;

std::string_view ResultName(const RunReport& report) {
  if (report.interrupted) return "interrupted";
  switch (report.exitCode) {
    case Success:
      return "success";
    case Failure:
      return "failure";
    case BlankOrEmpty:
      return "blank-or-empty";
    default:
      return "error";
  }
}

template <typename T>
Json Optional(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Json Regions(const RunReport& report) {
  Json regions = Json::object();
  for (std::size_t i = 0; i < report.regions.size(); ++i) {
    const RegionTally& tally = report.regions[i];
    regions[std::string(RegionName(static_cast<Region>(i)))] = {
        {"fileWords", tally.fileWords},
        {"written", tally.written},
        {"programErrors", tally.programErrors},
        {"verifyErrors", tally.verifyErrors},
    };
  }
  return regions;
}

Json ChosenRegions(const Request& request) {
  Json names = Json::array();
  for (const Region region : request.regions.Chosen()) names.push_back(RegionName(region));
  return names;
}

Json Revision(const RunReport& report) {
  if (report.part == nullptr || !report.chip || !report.part->Identifies(report.chip->deviceId)) {
    return nullptr;
  }
  return report.chip->deviceId & report.part->deviceId->revisionMask;
}

Json NotBlank(const RunReport& report) {
  Json cells = Json::array();
  for (const CellNotBlank& cell : report.notBlank) {
    cells.push_back(
        {{"region", RegionName(cell.region)}, {"address", cell.address}, {"value", cell.value}});
  }
  return cells;
}

// The first mismatches in full: a chip that holds another program differs
// in thousands of words, which the count of the rest stands for.
constexpr std::size_t MismatchesShown = 16;

Json Mismatches(const RunReport& report) {
  Json words = Json::array();
  for (std::size_t i = 0; i < std::min(report.mismatches.size(), MismatchesShown); ++i) {
    const Mismatch& word = report.mismatches[i];
    words.push_back({{"region", RegionName(word.region)},
                     {"address", word.address},
                     {"file", word.file},
                     {"chip", word.chip}});
  }
  return words;
}

std::size_t MoreMismatches(const RunReport& report) {
  return report.mismatches.size() - std::min(report.mismatches.size(), MismatchesShown);
}

// The fields the report and the log record share.
Json Record(const RunReport& report, const Request& request) {
  return {
      {"schema", RunSchema},
      {"mode", ModeName(request)},
      {"part", report.part ? Json(report.part->name) : Json(nullptr)},
      {"revision", Revision(report)},
      {"deviceId", report.chip ? Json(report.chip->deviceId) : Json(nullptr)},
      {"configWord", report.chip ? Json(report.chip->configWord) : Json(nullptr)},
      {"file", Optional(report.file)},
      {"checksum", Optional(report.checksum)},
      {"serial", Optional(report.serial)},
      {"regions", Regions(report)},
      {"chosenRegions", ChosenRegions(request)},
      {"cellsNotBlank", Optional(report.cellsNotBlank)},
      {"notBlank", NotBlank(report)},
      {"mismatches", Mismatches(report)},
      {"moreMismatches", MoreMismatches(report)},
      {"result", ResultName(report)},
      {"exitCode", report.exitCode},
      {"reason", Optional(report.reason)},
      {"message", Optional(report.message)},
  };
}

// A file name need not be UTF-8: its bad bytes become U+FFFD rather than
// ending the run.
std::string Text(const Json& json, int indent) {
  return json.dump(indent, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string_view ModeName(const Request& request) {
  switch (request.mode) {
    case Mode::Read:
      return "read";
    case Mode::Verify:
      return "verify";
    case Mode::Erase:
      return "erase";
    case Mode::Check:
      return "check";
    case Mode::BlankCheck:
      return "blank-check";
    case Mode::Program:
      break;
  }
  return request.file ? "program" : "reset";
}

std::string RunReportJson(const RunReport& report, const Request& request) {
  return Text(Record(report, request), request.loop ? -1 : 2);
}

std::string LoopSummaryJson(int32_t passed, int32_t failed, int exitCode) {
  return Text(
      {{"schema", "isp84-loop/1"}, {"passed", passed}, {"failed", failed}, {"exitCode", exitCode}},
      -1);
}

std::string LogRecordJson(const RunReport& report, const Request& request, std::string_view time) {
  Json record = {{"time", time}};
  record.update(Record(report, request));
  return Text(record, -1);
}

std::string PartListJson() {
  Json parts = Json::array();
  for (const Part* part : Parts) {
    Json id = nullptr;
    if (part->deviceId) {
      id = {{"value", part->deviceId->value},
            {"mask", part->deviceId->mask},
            {"revisionMask", part->deviceId->revisionMask}};
    }
    parts.push_back({{"name", part->name},
                     {"option", PartOptionName(*part)},
                     {"deviceId", id},
                     {"programWords", part->Memory(Region::ProgramMemory).cells},
                     {"eeBytes", part->Memory(Region::EepromData).cells}});
  }
  return Text({{"schema", "isp84-parts/1"}, {"parts", parts}}, 2);
}

}  // namespace isp84
