#include "platform/linux_file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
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
  // The temporary file is made, but cannot take the directory's name.
  fs::create_directory(Path("out.hex"));
  EXPECT_EQ(writer_.Write(Path("out.hex"), "new", Overwrite::Allow), std::errc::is_a_directory);
  EXPECT_EQ(Names(), std::vector<std::string>{"out.hex"});

  EXPECT_EQ(writer_.Write(Path("missing/out.hex"), "new", Overwrite::Allow),
            std::errc::no_such_file_or_directory);
}

}  // namespace
}  // namespace isp84
