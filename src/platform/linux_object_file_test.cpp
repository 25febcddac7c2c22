#include "platform/linux_object_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <tuple>

#include "platform/run_end.h"
#include "testing/fake_stop_request.h"
#include "testing/file_dates.h"
#include "testing/scratch_directory.h"

namespace isp84 {
namespace {

namespace fs = std::filesystem;

// Each test works in a fresh directory of its own, made the current one so
// that bare names are looked up there too.
class LinuxObjectFileTest : public ::testing::Test {
 protected:
  LinuxObjectFileTest() { directory_.Enter(); }

  // Each file holds its own path, so a read shows which one was opened.
  static void MakeFile(const std::string& path) {
    if (const fs::path parent = fs::path(path).parent_path(); !parent.empty()) {
      fs::create_directories(parent);
    }
    std::ofstream(path) << path;
  }

  static std::string ReadAll(ObjectFile& file) {
    std::string contents;
    std::array<char, 3> buffer{};  // small, so that reads continue where they stopped
    while (const std::size_t count = file.Read(buffer)) contents.append(buffer.data(), count);
    return contents;
  }

  testing::FakeStopRequest stop_;

 private:
  testing::ScratchDirectory directory_;
};

struct OpenCase {
  const char* name;
  std::vector<std::string> files;
  std::vector<std::string> directories;
  std::vector<std::string> candidates;
  std::optional<std::string> opened;
};

void PrintTo(const OpenCase& c, std::ostream* out) {
  *out << c.name;
}

class LinuxObjectFileOpen : public LinuxObjectFileTest,
                            public ::testing::WithParamInterface<OpenCase> {};

TEST_P(LinuxObjectFileOpen, OpensTheNameAsTypedElseIgnoringLetterCase) {
  const OpenCase& c = GetParam();
  for (const std::string& path : c.files) MakeFile(path);
  for (const std::string& path : c.directories) fs::create_directories(path);
  LinuxObjectFile file(stop_);

  ASSERT_EQ(file.Open(c.candidates), c.opened.has_value());
  if (!c.opened) return;
  EXPECT_EQ(ReadAll(file), *c.opened);
  EXPECT_TRUE(file.Reopen());
  EXPECT_EQ(ReadAll(file), *c.opened);
  file.Close();
}

INSTANTIATE_TEST_SUITE_P(
    , LinuxObjectFileOpen,
    ::testing::Values(
        OpenCase{"AsTyped", {"PROG.HEX"}, {}, {"PROG.HEX"}, "PROG.HEX"},
        OpenCase{"AsTypedBeforeOtherCase", {"PROG.HEX", "prog.hex"}, {}, {"prog.hex"}, "prog.hex"},
        OpenCase{"OtherCase", {"prog.hex"}, {}, {"PROG.HEX"}, "prog.hex"},
        OpenCase{"OtherCaseInADirectory", {"sub/Prog.Hex"}, {}, {"sub/PROG.HEX"}, "sub/Prog.Hex"},
        OpenCase{"OtherCaseInEveryComponent",
                 {"Sub/Dir/Prog.Hex"},
                 {},
                 {"SUB/dir/PROG.HEX"},
                 "Sub/Dir/Prog.Hex"},
        // SUB comes first in sorted order but holds no such file.
        OpenCase{
            "OtherCaseBackTracks", {"sub/prog.hex"}, {"SUB"}, {"Sub/PROG.HEX"}, "sub/prog.hex"},
        OpenCase{"DotsKept", {"prog.hex"}, {"sub"}, {"./SUB/../PROG.HEX"}, "prog.hex"},
        OpenCase{"FileIsNoDirectory", {"sub", "sub.hex"}, {}, {"SUB/PROG.HEX"}, std::nullopt},
        OpenCase{"OtherCaseFirstSorted",
                 {"prog.hex", "Prog.hex", "PROG.hex"},
                 {},
                 {"PROG.HEX"},
                 "PROG.hex"},
        OpenCase{"Missing", {"other.hex"}, {}, {"PROG.HEX"}, std::nullopt},
        OpenCase{"DirectoryIsNoFile", {}, {"PROG.HEX"}, {"PROG.HEX"}, std::nullopt},
        OpenCase{"DirectoryPassedOver", {"prog.hex"}, {"PROG.HEX"}, {"PROG.HEX"}, "prog.hex"},
        OpenCase{"LaterCandidateAsTypedFirst",
                 {"a/prog.hex", "b/PROG.HEX"},
                 {},
                 {"a/PROG.HEX", "b/PROG.HEX"},
                 "b/PROG.HEX"},
        OpenCase{"LaterCandidateOtherCase",
                 {"b/prog.hex"},
                 {},
                 {"a/PROG.HEX", "b/PROG.HEX"},
                 "b/prog.hex"}),
    [](const auto& each) { return std::string(each.param.name); });

// A reopen finds the file the first open found, or refuses: another file
// under the name, a device, or the file cut, grown or written since.
struct ReopenCase {
  const char* name;
  std::function<void()> change;  // in the current directory, after the open
  bool reopened;
};

void PrintTo(const ReopenCase& c, std::ostream* out) {
  *out << c.name;
}

void Append(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::app) << text;
}

class LinuxObjectFileReopen : public LinuxObjectFileTest,
                              public ::testing::WithParamInterface<ReopenCase> {};

TEST_P(LinuxObjectFileReopen, ReopensOnlyTheFileFirstOpened) {
  MakeFile("prog.hex");
  LinuxObjectFile file(stop_);
  ASSERT_TRUE(file.Open({"PROG.HEX"}));
  GetParam().change();

  EXPECT_EQ(file.Reopen(), GetParam().reopened);
}

INSTANTIATE_TEST_SUITE_P(
    , LinuxObjectFileReopen,
    ::testing::Values(ReopenCase{"Unchanged", [] {}, true},
                      ReopenCase{"Grown", [] { Append("prog.hex", "more"); }, false},
                      ReopenCase{"Cut", [] { fs::resize_file("prog.hex", 2); }, false},
                      // Written in place, its size and date then set back as they were.
                      ReopenCase{"RewrittenInPlaceSameSizeAndDate",
                                 [] {
                                   const auto date = fs::last_write_time("prog.hex");
                                   std::ofstream("prog.hex", std::ios::in | std::ios::out) << "P";
                                   fs::last_write_time("prog.hex", date);
                                 },
                                 true},
                      ReopenCase{"WrittenSameSize",
                                 [] {
                                   std::ofstream("prog.hex", std::ios::in | std::ios::out) << "P";
                                   fs::last_write_time("prog.hex", fs::last_write_time("prog.hex") +
                                                                       std::chrono::seconds(1));
                                 },
                                 false},
                      ReopenCase{"ReplacedBySameSizeFile",
                                 [] {
                                   std::ofstream("new.hex") << "PROG.hex";
                                   fs::last_write_time("new.hex", fs::last_write_time("prog.hex"));
                                   fs::rename("new.hex", "prog.hex");
                                 },
                                 false},
                      ReopenCase{"SwappedForALinkToDevZero",
                                 [] {
                                   fs::remove("prog.hex");
                                   fs::create_symlink("/dev/zero", "prog.hex");
                                 },
                                 false},
                      ReopenCase{"SwappedForAFifo",
                                 [] {
                                   fs::remove("prog.hex");
                                   ASSERT_EQ(mkfifo("prog.hex", 0600), 0);
                                 },
                                 false}),
    [](const auto& each) { return std::string(each.param.name); });

TEST_F(LinuxObjectFileTest, ReadHeedsTheStopRequest) {
  MakeFile("prog.hex");
  LinuxObjectFile file(stop_);
  ASSERT_TRUE(file.Open({"prog.hex"}));
  stop_.signal = SIGINT;
  std::array<char, 4> buffer{};

  EXPECT_THROW(file.Read(buffer), StopRequested);
}

TEST_F(LinuxObjectFileTest, TheSearchIgnoringCaseHeedsTheStopRequest) {
  MakeFile("prog.hex");
  LinuxObjectFile file(stop_);
  stop_.signal = SIGTERM;

  EXPECT_THROW(file.Open({"PROG.HEX"}), StopRequested);
}

TEST_F(LinuxObjectFileTest, ReopenAfterRemovalEndsTheRunWithTheError) {
  MakeFile("prog.hex");
  LinuxObjectFile file(stop_);
  ASSERT_TRUE(file.Open({"PROG.HEX"}));
  fs::remove("prog.hex");

  ::testing::internal::CaptureStderr();
  std::optional<RunEnd> end;
  try {
    file.Reopen();
  } catch (const RunEnd& e) {
    end = e;
  }
  const std::string report = ::testing::internal::GetCapturedStderr();

  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->exitCode, ENOENT);
  EXPECT_EQ(report, std::string(program_invocation_short_name) +
                        ": cannot reopen the object file prog.hex: " + std::strerror(ENOENT) +
                        "\n");
}

TEST_F(LinuxObjectFileTest, LastWriteDateIsTheLocalTime) {
  MakeFile("PROG.HEX");
  ASSERT_TRUE(testing::SetLastWriteDate("PROG.HEX", {1998, 1, 7, 16, 45}));
  LinuxObjectFile file(stop_);
  ASSERT_TRUE(file.Open({"PROG.HEX"}));

  const FileDate date = file.LastWriteDate();

  EXPECT_EQ(date.year, 1998);
  EXPECT_EQ(date.month, 1);
  EXPECT_EQ(date.day, 7);
  EXPECT_EQ(date.hour, 16);
  EXPECT_EQ(date.minute, 45);
}

TEST(LinuxObjectFileDateTest, WithoutAFileTheDateIsTheDefault) {
  testing::FakeStopRequest stop;
  const FileDate date = LinuxObjectFile(stop).LastWriteDate();
  const FileDate blank;
  EXPECT_EQ(std::tie(date.year, date.month, date.day, date.hour, date.minute),
            std::tie(blank.year, blank.month, blank.day, blank.hour, blank.minute));
}

}  // namespace
}  // namespace isp84
