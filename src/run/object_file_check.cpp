#include "run/object_file_check.h"

#include <cstring>
#include <string>
#include <vector>

#include "hexfile/object_checksum.h"
#include "platform/printable_text.h"
#include "run/object_file_name.h"
#include "text/format.h"

namespace isp84 {

std::optional<ObjectFileSummary> CheckObjectFile(const std::string& argument, ObjectFile& file,
                                                 ObjectFileReader& reader, Console& console,
                                                 RunReport& report) {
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
  if (summary.checksum < 0) {
    console.WriteLine("Bad Hex file, exiting");
    report.Fail("bad-hex", bad.line == 0 ? bad.problem
                                         : "line " + std::to_string(bad.line) +
                                               " is no Intel HEX record: " + bad.problem);
    file.Close();
    return std::nullopt;
  }
  console.WriteLine("Code Checksum:      " + HexWordText(summary.checksum));
  report.checksum = summary.checksum;
  return summary;
}

}  // namespace isp84
