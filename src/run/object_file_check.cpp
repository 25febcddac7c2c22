#include "run/object_file_check.h"

#include "hexfile/object_checksum.h"
#include "platform/printable_text.h"
#include "run/object_file_name.h"
#include "text/format.h"

namespace isp84 {

std::optional<ObjectFileSummary> CheckObjectFile(const std::string& argument, ObjectFile& file,
                                                 ObjectFileReader& reader, Console& console) {
  console.WriteLine("Object file:        " + PrintableText(ObjectFileName(argument)));
  if (!file.Open(ObjectFileCandidates(argument))) {
    console.WriteLine("Could not open the object file, exiting.");
    return std::nullopt;
  }
  console.WriteLine("File Dated:         " + FileDateText(file.LastWriteDate()));
  ObjectFileSummary summary = SummariseObjectFile(reader);
  if (summary.checksum < 0) {
    console.WriteLine("Bad Hex file, exiting");
    file.Close();
    return std::nullopt;
  }
  console.WriteLine("Code Checksum:      " + HexWordText(summary.checksum));
  return summary;
}

}  // namespace isp84
