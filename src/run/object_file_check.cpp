#include "run/object_file_check.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/printable_text.h"
#include "run/object_file_name.h"
#include "text/format.h"

namespace isp84 {
namespace {

// The figure the file's line shows, where it does not wait for the part.
std::optional<int32_t> ChecksumWithFile(const ObjectFileSummary& summary, const Part* named) {
  if (named != nullptr) return summary.ChecksumOn(*named);
  return summary.ChecksumOnEveryPart();
}

void ShowChecksum(int32_t checksum, Console& console, RunReport& report) {
  console.WriteLine("Code Checksum:      " + HexWordText(checksum));
  report.checksum = checksum;
}

}  // namespace

std::optional<ObjectFileSummary> CheckObjectFile(const std::string& argument, ObjectFile& file,
                                                 ObjectFileReader& reader, const Part* named,
                                                 Console& console, RunReport& report) {
  report.file = argument;
  console.WriteLine("Object file:        " + PrintableText(ObjectFileName(argument)));
  const std::vector<std::string> candidates = ObjectFileCandidates(argument);
  if (!file.Open(candidates)) {
    console.WriteLine("Could not open the object file, exiting.");
    report.Fail("file",
                "cannot open " + candidates.front() + ": " + std::strerror(file.OpenError()));
    return std::nullopt;
  }
  console.WriteLine("File Dated:         " + FileDateText(file.LastWriteDate()));
  BadObjectFile bad;
  ObjectFileSummary summary = SummariseObjectFile(reader, bad);
  if (summary.Bad()) {
    console.WriteLine("Bad Hex file, exiting");
    report.Fail("bad-hex", bad.line == 0 ? bad.problem
                                         : "line " + std::to_string(bad.line) +
                                               " is no Intel HEX record: " + bad.problem);
    file.Close();
    return std::nullopt;
  }
  if (const std::optional<int32_t> checksum = ChecksumWithFile(summary, named)) {
    ShowChecksum(*checksum, console, report);
  }
  return summary;
}

void ShowChecksumLeftToPart(const ObjectFileSummary& summary, const Part* named, const Part& part,
                            Console& console, RunReport& report) {
  if (!ChecksumWithFile(summary, named)) ShowChecksum(summary.ChecksumOn(part), console, report);
}

}  // namespace isp84
