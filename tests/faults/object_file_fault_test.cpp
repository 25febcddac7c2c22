#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/session.h"
#include "hexfile/object_file_reader.h"
#include "platform/linux_object_file.h"
#include "testing/fake_stop_request.h"
#include "testing/scratch_directory.h"

namespace isp84::testing {
namespace {

enum class Change { Remove, CutInHalf, Empty, RewriteSameSizeAndDate, SwapForAFifo };
// Before the pass opens the file again, or once it has opened it.
enum class When { BeforeReopen, AfterReopen };

// The real object file, changed on disk as a pass opens it again.
class ChangingObjectFile final : public ObjectFile {
 public:
  // reopen 1 is the programming pass's, 2 the verify pass's.
  ChangingObjectFile(std::filesystem::path path, int reopen, Change change, When when)
      : path_(std::move(path)), changeAtReopen_(reopen), change_(change), when_(when) {}

  bool Open(const std::vector<std::string>& candidates) override { return file_.Open(candidates); }
  bool Reopen() override {
    const bool changing = ++reopens_ == changeAtReopen_;
    if (changing && when_ == When::BeforeReopen) ChangeFile();
    const bool reopened = file_.Reopen();
    if (changing && when_ == When::AfterReopen) ChangeFile();
    return reopened;
  }
  std::size_t Read(std::span<char> buffer) override { return file_.Read(buffer); }
  void Close() override { file_.Close(); }
  FileDate LastWriteDate() override { return file_.LastWriteDate(); }

 private:
  void ChangeFile() {
    namespace fs = std::filesystem;
    switch (change_) {
      case Change::Remove:
        fs::remove(path_);
        break;
      case Change::CutInHalf:
        fs::resize_file(path_, fs::file_size(path_) / 2);
        break;
      case Change::Empty:
        fs::resize_file(path_, 0);
        break;
      case Change::RewriteSameSizeAndDate: {
        // The EE data line's first byte, 19 for 18: the same size, and the
        // date set back, so that only the bytes show the change.
        const auto date = fs::last_write_time(path_);
        std::string text = ReadText();
        text.replace(text.find(":0E42000019"), 11, ":0E42000018");
        std::ofstream(path_, std::ios::binary) << text;
        fs::last_write_time(path_, date);
        break;
      }
      // Read as it is, a FIFO without a writer is an empty file; a link to
      // /dev/zero, refused alike, would be an endless one.
      case Change::SwapForAFifo:
        fs::remove(path_);
        mkfifo(path_.c_str(), 0600);
        break;
    }
  }

  std::string ReadText() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  FakeStopRequest stop_;
  LinuxObjectFile file_{stop_};
  std::filesystem::path path_;
  int changeAtReopen_;
  Change change_;
  When when_;
  int reopens_ = 0;
};

struct FileCase {
  const char* name;
  int reopen;
  Change change;
  When when;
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

const std::string Changed = "The object file changed during the run, exiting.\n";
const std::string Programmed = "Programming done:   No errors\n";

// A file that changed is never read as it now is: the run ends at the first
// pass that finds other bytes, or another file, than the checksum pass read.
const FileCase FileCases[] = {
    {"RemovedBeforeProgramming", 1, Change::Remove, When::BeforeReopen, ENOENT,
     "Code Checksum:      7B77\n", true, 0x3FFF, 0xFF},
    {"RemovedBeforeVerifying", 2, Change::Remove, When::BeforeReopen, ENOENT,
     Programmed + "Verifying...", true, 0x2805, 0x19},
    {"CutBeforeProgramming", 1, Change::CutInHalf, When::BeforeReopen, 1,
     "Code Checksum:      7B77\n" + Changed, false, 0x3FFF, 0xFF},
    {"CutBeforeVerifying", 2, Change::CutInHalf, When::BeforeReopen, 1,
     Programmed + "Verifying...\n" + Changed, false, 0x2805, 0x19},
    {"EmptiedDuringProgramming", 1, Change::Empty, When::AfterReopen, 1,
     "Code Checksum:      7B77\n" + Changed, false, 0x3FFF, 0xFF},
    {"CutDuringVerifying", 2, Change::CutInHalf, When::AfterReopen, 1,
     Programmed + "Verifying...\n" + Changed, false, 0x2805, 0x19},
    {"RewrittenDuringProgramming", 1, Change::RewriteSameSizeAndDate, When::AfterReopen, 1, Changed,
     false, 0x2805, 0xFF},
    {"SwappedForAFifo", 2, Change::SwapForAFifo, When::BeforeReopen, 1,
     Programmed + "Verifying...\n" + Changed, false, 0x2805, 0x19},
};

class ObjectFileFault : public ::testing::TestWithParam<FileCase> {};

TEST_P(ObjectFileFault, BetweenOrDuringPassesIsReported) {
  const FileCase& c = GetParam();
  const ScratchDirectory directory;
  const std::string path = directory.File("blink.hex");
  directory.Write("blink.hex", ExampleFile("blink.hex"));
  ChangingObjectFile file(path, c.reopen, c.change, c.when);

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
  if (c.exitCode == 1) {
    EXPECT_TRUE(run.screen.ends_with(Changed)) << run.screen;
  }
}

INSTANTIATE_TEST_SUITE_P(, ObjectFileFault, ::testing::ValuesIn(FileCases),
                         [](const auto& each) { return std::string(each.param.name); });

// The file followed by a sparse hole, larger than any object file: refused
// once the checksum pass has read MaxFileBytes, however large it is.
TEST(ObjectFileSize, AFileLargerThanAnyForThesePartsIsRefused) {
  const ScratchDirectory directory;
  const std::string path = directory.File("huge.hex");
  directory.Write("huge.hex", ExampleFile("blink.hex"));
  std::filesystem::resize_file(path, 4 * ObjectFileReader::MaxFileBytes);
  FakeStopRequest stop;
  LinuxObjectFile file(stop);

  const SessionResult run = RunSession(file, {path});

  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.screen.ends_with("The object file is larger than any for these parts (" +
                                   std::to_string(ObjectFileReader::MaxFileBytes) +
                                   " bytes), exiting.\n"))
      << run.screen;
  EXPECT_EQ(run.chip, ChipContents());
}

}  // namespace
}  // namespace isp84::testing
