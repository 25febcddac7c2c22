#include "testing/scratch_directory.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace isp84::testing {

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() {
  // mkdtemp gives a name no other test, in this process or another, has.
  std::string pattern = (fs::temp_directory_path() / "isp84-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
  }
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  if (!enteredFrom_.empty()) fs::current_path(enteredFrom_, ignored);
  fs::remove_all(path_, ignored);
}

void ScratchDirectory::Enter() {
  enteredFrom_ = fs::current_path();
  fs::current_path(path_);
}

std::string ScratchDirectory::File(const std::string& name) const {
  return (path_ / name).string();
}

std::string ScratchDirectory::Read(const std::string& name) const {
  std::ostringstream text;
  text << std::ifstream(path_ / name, std::ios::binary).rdbuf();
  return text.str();
}

void ScratchDirectory::Write(const std::string& name, const std::string& text) const {
  std::ofstream(path_ / name, std::ios::binary) << text;
}

std::vector<std::string> ScratchDirectory::Files() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

}  // namespace isp84::testing
