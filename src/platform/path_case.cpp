#include "platform/path_case.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace isp84 {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return std::ranges::equal(a, b, {}, lower, lower);
}

// The names in the directory that match name whatever the case of their
// letters, sorted; none when it is no directory. ".", ".." and an empty
// name stand for themselves.
std::vector<std::string> Matches(const std::string& directory, const std::string& name) {
  if (name.empty() || name == "." || name == "..") return {name};
  std::vector<std::string> matches;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(directory.empty() ? "." : directory, error), end;
       !error && entry != end; entry.increment(error)) {
    const std::string entryName = entry->path().filename().string();
    if (SameIgnoringCase(entryName, name)) matches.push_back(entryName);
  }
  std::ranges::sort(matches);
  return matches;
}

// prefix is the part already found, spelled as on the disk, up to and with
// its last slash.
bool FindFrom(const std::string& prefix, std::span<const std::string> components,
              const std::function<bool(const std::string&)>& take) {
  const bool last = components.size() == 1;
  for (const std::string& match : Matches(prefix, components.front())) {
    const std::string path = prefix + match;
    if (last ? take(path) : FindFrom(path + "/", components.subspan(1), take)) return true;
  }
  return false;
}

}  // namespace

bool FindIgnoringCase(const std::string& path,
                      const std::function<bool(const std::string&)>& take) {
  std::vector<std::string> components;
  for (std::size_t start = 0;;) {
    const std::size_t slash = path.find('/', start);
    components.push_back(path.substr(start, slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return FindFrom("", components, take);
}

}  // namespace isp84
