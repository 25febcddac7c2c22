#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "e2e/session.h"
#include "platform/linux_object_file.h"
#include "testing/scratch_directory.h"

namespace isp84::testing {
namespace {

enum class Change { Remove, CutInHalf };

// The real object file, changed on disk just before a pass opens it again.
class ChangingObjectFile final : public ObjectFile {
 public:
  // reopen 1 is the programming pass's, 2 the verify pass's.
  ChangingObjectFile(std::filesystem::path path, int reopen, Change change)
      : path_(std::move(path)), changeAtReopen_(reopen), change_(change) {}

  bool Open(const std::vector<std::string>& candidates) override { return file_.Open(candidates); }
  void Reopen() override {
    if (++reopens_ == changeAtReopen_) ChangeFile();
    file_.Reopen();
  }
  std::size_t Read(std::span<char> buffer) override { return file_.Read(buffer); }
  void Close() override { file_.Close(); }
  FileDate LastWriteDate() override { return file_.LastWriteDate(); }

 private:
  void ChangeFile() {
    if (change_ == Change::Remove) {
      std::filesystem::remove(path_);
    } else {
      std::filesystem::resize_file(path_, std::filesystem::file_size(path_) / 2);
    }
  }

  LinuxObjectFile file_;
  std::filesystem::path path_;
  int changeAtReopen_;
  Change change_;
  int reopens_ = 0;
};

struct FileCase {
  const char* name;
  int reopen;
  Change change;
  int exitCode;
  std::string shown;  // on the screen
  bool reported;      // the platform's report on standard error
  // The chip afterwards, at the file's first word (0x2805) and at its last
  // data line (EE data 0x19): what the programming pass got to read.
  uint16_t firstWord;
  uint8_t firstEeByte;
};

void PrintTo(const FileCase& c, std::ostream* out) {
  *out << c.name;
}

const std::string BothPassesClean =
    "Programming done:   No errors\n"
    "Verify done:        No errors\n";

const FileCase FileCases[] = {
    {"RemovedBeforeProgramming", 1, Change::Remove, ENOENT, "Code Checksum:      7B77\n", true,
     0x3FFF, 0xFF},
    {"RemovedBeforeVerifying", 2, Change::Remove, ENOENT,
     "Programming done:   No errors\nVerifying...", true, 0x2805, 0x19},
    // What is left is still lines: the passes work on those and pass over
    // the line that was cut.
    {"CutBeforeProgramming", 1, Change::CutInHalf, 0, BothPassesClean, false, 0x2805, 0xFF},
    {"CutBeforeVerifying", 2, Change::CutInHalf, 0, BothPassesClean, false, 0x2805, 0x19},
};

class ObjectFileFault : public ::testing::TestWithParam<FileCase> {};

TEST_P(ObjectFileFault, BetweenPassesIsReportedOrReadAsItNowIs) {
  const FileCase& c = GetParam();
  const ScratchDirectory directory;
  const std::string path = directory.File("blink.hex");
  directory.Write("blink.hex", ExampleFile("blink.hex"));
  ChangingObjectFile file(path, c.reopen, c.change);

  ::testing::internal::CaptureStderr();
  const SessionResult run = RunSession(file, {path});
  const std::string report = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(run.exitCode, c.exitCode);
  EXPECT_NE(run.screen.find(c.shown), std::string::npos) << run.screen;
  EXPECT_EQ(report, c.reported ? std::string(program_invocation_short_name) +
                                     ": cannot reopen the object file " + path + ": " +
                                     std::strerror(ENOENT) + "\n"
                               : "");
  EXPECT_EQ(run.chip.program[0], c.firstWord);
  EXPECT_EQ(run.chip.eeprom[0], c.firstEeByte);
}

INSTANTIATE_TEST_SUITE_P(, ObjectFileFault, ::testing::ValuesIn(FileCases),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace isp84::testing
