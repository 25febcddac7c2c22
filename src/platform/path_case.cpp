#include "platform/path_case.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>
#include <utility>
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

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> components;
  for (std::size_t start = 0;;) {
    const std::size_t slash = path.find('/', start);
    components.push_back(path.substr(start, slash - start));
    if (slash == std::string::npos) return components;
    start = slash + 1;
  }
}

using DirectoryId = std::pair<dev_t, ino_t>;

// The directories that spell the next component below those found so far,
// each once, in sorted order. Every path found ends with its slash.
std::vector<std::string> NextDirectories(const std::vector<std::string>& found,
                                         const std::string& component, StopRequest& stop) {
  std::vector<std::string> next;
  std::set<DirectoryId> seen;
  for (const std::string& prefix : found) {
    stop.StopIfRequested();
    for (const std::string& match : Matches(prefix, component)) {
      const std::string directory = prefix + match + "/";
      struct stat status {};
      if (stat(directory.c_str(), &status) != 0) continue;
      if (!seen.insert({status.st_dev, status.st_ino}).second) continue;
      next.push_back(directory);
      if (next.size() == MostSpellingsFollowed) return next;
    }
  }
  return next;
}

}  // namespace

bool FindIgnoringCase(const std::string& path, const std::function<bool(const std::string&)>& take,
                      StopRequest& stop) {
  const std::vector<std::string> components = Components(path);
  // Component by component, so that the work grows with the depth, not with
  // the spellings of every directory on the way.
  std::vector<std::string> found{""};
  for (std::size_t i = 0; i + 1 < components.size() && !found.empty(); ++i) {
    found = NextDirectories(found, components[i], stop);
  }
  for (const std::string& prefix : found) {
    stop.StopIfRequested();
    for (const std::string& match : Matches(prefix, components.back())) {
      if (take(prefix + match)) return true;
    }
  }
  return false;
}

}  // namespace isp84
