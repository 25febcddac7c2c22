#include "fuzz/object_file_entry.h"

#include <string>

#include "fuzz/fuzz_finding.h"
#include "fuzz/object_file_walk.h"
#include "hexfile/object_checksum.h"
#include "platform/text_object_file.h"

namespace isp84::fuzz {

void FuzzObjectFile(std::string_view bytes) {
  TextObjectFile file{std::string(bytes)};
  file.Open({"FUZZ.HEX"});
  ObjectFileReader reader(file);
  const int32_t checksum = ObjectChecksum(reader, *Parts.front());
  Require(checksum >= -1 && checksum <= 0xFFFF, "the checksum is a 16-bit sum or -1");

  reader.Reopen();
  const ObjectFileWalk walk = WalkObjectFile(reader);
  // The passes rely on the checksum pass having turned away every bad record.
  Require((checksum < 0) == (walk.badRecord || !walk.anyRecord),
          "the checksum rejects exactly the files with a bad record or none at all");
}

}  // namespace isp84::fuzz
