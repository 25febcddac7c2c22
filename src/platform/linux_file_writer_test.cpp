#include "platform/linux_file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "testing/scratch_directory.h"

namespace isp84 {
namespace {

namespace fs = std::filesystem;

class LinuxFileWriterTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return directory_.File(name); }
  std::string Read(const std::string& name) const { return directory_.Read(name); }
  std::vector<std::string> Names() const { return directory_.Files(); }

  LinuxFileWriter writer_;

 private:
  testing::ScratchDirectory directory_;
};

TEST_F(LinuxFileWriterTest, WritesANewFileAndReplacesAnOldOneOnlyWhenAllowed) {
  struct Case {
    std::optional<std::string> before;
    Overwrite overwrite;
    std::error_code result;
    std::string after;
  };
  const std::error_code ok;
  const std::error_code exists = std::make_error_code(std::errc::file_exists);
  for (const Case& c :
       {Case{std::nullopt, Overwrite::Refuse, ok, "new"},
        Case{std::nullopt, Overwrite::Allow, ok, "new"},
        Case{"old", Overwrite::Refuse, exists, "old"}, Case{"old", Overwrite::Allow, ok, "new"}}) {
    fs::remove(Path("out.hex"));
    if (c.before) std::ofstream(Path("out.hex")) << *c.before;

    EXPECT_EQ(writer_.Write(Path("out.hex"), "new", c.overwrite), c.result);

    EXPECT_EQ(Read("out.hex"), c.after);
    EXPECT_EQ(Names(), std::vector<std::string>{"out.hex"}) << "a temporary file is left";
  }
}

TEST_F(LinuxFileWriterTest, ADanglingLinkIsANameThatExists) {
  EXPECT_FALSE(writer_.Exists(Path("out.hex")));
  fs::create_symlink(Path("nowhere"), Path("out.hex"));
  EXPECT_TRUE(writer_.Exists(Path("out.hex")));
  EXPECT_EQ(writer_.Write(Path("out.hex"), "new", Overwrite::Refuse), std::errc::file_exists);
}

TEST_F(LinuxFileWriterTest, ALinkPlantedAtTheTemporaryNameIsPassedOver) {
  const std::string planted = "out.hex.tmp" + std::to_string(getpid());
  for (const bool targetExists : {false, true}) {
    SCOPED_TRACE(targetExists ? "to a file" : "to no file");
    for (const char* name : {"out.hex", "victim", planted.c_str()}) fs::remove(Path(name));
    if (targetExists) std::ofstream(Path("victim")) << "kept";
    fs::create_symlink(Path("victim"), Path(planted));

    EXPECT_EQ(writer_.Write(Path("out.hex"), "new", Overwrite::Refuse), std::error_code());

    EXPECT_EQ(Read("out.hex"), "new");
    EXPECT_EQ(fs::exists(Path("victim")), targetExists);
    if (targetExists) {
      EXPECT_EQ(Read("victim"), "kept");
    }
    EXPECT_TRUE(fs::is_symlink(Path(planted)));
  }
}

TEST_F(LinuxFileWriterTest, TheFileHasTheModeOfANewFile) {
  const mode_t previous = umask(027);
  const std::error_code written = writer_.Write(Path("out.hex"), "new", Overwrite::Refuse);
  umask(previous);

  ASSERT_EQ(written, std::error_code());
  EXPECT_EQ(fs::status(Path("out.hex")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(LinuxFileWriterTest, AFailedWriteLeavesNothingBehind) {
  EXPECT_EQ(writer_.Write(Path("missing/out.hex"), "new", Overwrite::Allow),
            std::errc::no_such_file_or_directory);
}

}  // namespace
}  // namespace isp84

namespace isp84 {
namespace {

// Only a regular file is replaced: whatever else has the name stays as it
// was, and the temporary file goes.
TEST_F(LinuxFileWriterTest, ReplacesOnlyARegularFile) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
  };
  const Case cases[] = {
      {"directory", [](const std::string& path) { fs::create_directory(path); }},
      {"FIFO", [](const std::string& path) { mkfifo(path.c_str(), 0600); }},
      {"link to standard output",
       [](const std::string& path) { fs::create_symlink("/proc/self/fd/1", path); }},
      {"link to a regular file",
       [this](const std::string& path) {
         std::ofstream(Path("target")) << "kept";
         fs::create_symlink(Path("target"), path);
       }},
      {"dangling link", [](const std::string& path) { fs::create_symlink("nowhere", path); }},
  };
  for (const Case& c : cases) {
    for (const std::string& name : Names()) fs::remove_all(Path(name));
    c.make(Path("out.hex"));
    const fs::file_status before = fs::symlink_status(Path("out.hex"));
    const std::vector<std::string> listed = Names();
    const std::set<std::string> names(listed.begin(), listed.end());

    EXPECT_FALSE(writer_.Replaceable(Path("out.hex"))) << c.name;
    EXPECT_EQ(writer_.Write(Path("out.hex"), "new", Overwrite::Allow), std::errc::not_supported)
        << c.name;

    EXPECT_EQ(fs::symlink_status(Path("out.hex")).type(), before.type()) << c.name;
    const std::vector<std::string> after = Names();
    EXPECT_EQ(std::set<std::string>(after.begin(), after.end()), names) << c.name;
  }
  EXPECT_TRUE(writer_.Replaceable(Path("none.hex")));
  std::ofstream(Path("regular.hex")) << "old";
  EXPECT_TRUE(writer_.Replaceable(Path("regular.hex")));
}

}  // namespace
}  // namespace isp84
