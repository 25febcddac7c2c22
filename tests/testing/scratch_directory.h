#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace isp84::testing {

// A fresh directory of its own for a test, removed with all it holds when
// the object goes (as ninja's ScopedTempDir). Throws when none can be made,
// which fails the test that wanted it.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // Makes it the current directory, so that bare names are looked up here,
  // until the object goes.
  void Enter();

  // The path of the file of that name in it.
  std::string File(const std::string& name) const;
  // The file's bytes; empty when it cannot be read.
  std::string Read(const std::string& name) const;
  void Write(const std::string& name, const std::string& text) const;
  // The names of the files it holds.
  std::vector<std::string> Files() const;

 private:
  std::filesystem::path path_;
  std::filesystem::path enteredFrom_;  // empty until Enter
};

}  // namespace isp84::testing
