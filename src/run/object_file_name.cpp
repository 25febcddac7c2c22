#include "run/object_file_name.h"

namespace isp84 {
namespace {

// Only the file's own name counts: a dot in a directory's name, or the dots
// of ./prog, say nothing about the file's extension.
bool HasDot(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  return name.find('.', nameStart) != std::string::npos;
}

}  // namespace

std::string ObjectFileName(const std::string& argument) {
  std::string name = argument;
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (!HasDot(name)) name += ".HEX";
  return name;
}

std::vector<std::string> ObjectFileCandidates(const std::string& argument) {
  if (HasDot(argument)) return {argument};
  return {argument + ".HEX", argument + ".hex"};
}

}  // namespace isp84
