#include "run/text_checksum.h"

#include <string>

#include "hexfile/object_checksum.h"
#include "hexfile/object_file_reader.h"
#include "platform/text_object_file.h"

namespace isp84 {

int32_t TextChecksum(std::string_view text, const Part& part) {
  TextObjectFile file{std::string(text)};
  ObjectFileReader reader(file);
  return ObjectChecksum(reader, part);
}

}  // namespace isp84
