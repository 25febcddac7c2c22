#include "run/object_file_name.h"

namespace isp84 {
namespace {

bool HasDot(const std::string& name) {
  return name.find('.') != std::string::npos;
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
