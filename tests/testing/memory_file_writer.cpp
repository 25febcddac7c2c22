#include "testing/memory_file_writer.h"

namespace isp84::testing {

std::error_code MemoryFileWriter::Write(const std::string& path, std::string_view text,
                                        Overwrite overwrite) {
  if (failure) return failure;
  if (overwrite == Overwrite::Refuse && Exists(path)) {
    return std::make_error_code(std::errc::file_exists);
  }
  if (!Replaceable(path)) return std::make_error_code(std::errc::not_supported);
  files[path] = text;
  return {};
}

}  // namespace isp84::testing
