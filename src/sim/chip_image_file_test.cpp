#include "sim/chip_image_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "testing/scratch_directory.h"

namespace isp84 {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDirectory;

// The caller's new chip may carry what the factory wrote, which a blank
// image would lose.
TEST(ChipImageFile, MissingFileIsTheNewChipGivenAndGoesAgainUnlessSaved) {
  const ScratchDirectory directory;
  ChipContents chip;
  chip.program[0] = 0x3412;
  const ChipContents given = chip;
  std::string error;
  {
    const auto file = ChipImageFile::Open(directory.File("new.hex"), chip, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(chip, given);
  }
  EXPECT_TRUE(directory.Files().empty());
}

TEST(ChipImageFile, SavesAndLoadsWithoutLeavingATemporaryFile) {
  const ScratchDirectory directory;
  ChipContents chip;
  chip.program[7] = 0x0123;
  chip.eeprom[3] = 0x45;
  std::string error;
  {
    ChipContents blank;
    const auto file = ChipImageFile::Open(directory.File("chip.hex"), blank, error);
    ASSERT_TRUE(file) << error;
    ASSERT_TRUE(file->Save(chip, error)) << error;
  }
  EXPECT_EQ(directory.Files(), std::vector<std::string>{"chip.hex"});
  EXPECT_EQ(directory.Read("chip.hex"), ChipImageText(chip));

  ChipContents loaded;
  ASSERT_TRUE(ChipImageFile::Open(directory.File("chip.hex"), loaded, error)) << error;
  EXPECT_EQ(loaded, chip);
}

TEST(ChipImageFile, MalformedImageIsAnErrorNamingTheFileAndLine) {
  const ScratchDirectory directory;
  directory.Write("bad.hex", ":00000001FF\r\njunk\r\n");
  ChipContents chip;
  std::string error;
  EXPECT_FALSE(ChipImageFile::Open(directory.File("bad.hex"), chip, error));
  EXPECT_EQ(error,
            "chip image " + directory.File("bad.hex") + ": line 2: text after the end record");
}

// Nothing but a regular file, and none without bound: each is refused at
// once, without blocking and without reading it.
TEST(ChipImageFile, ANameThatHoldsNoUsableImageIsRefusedAndKept) {
  struct Case {
    const char* name;
    std::function<std::string(const ScratchDirectory&)> make;  // the path
    std::string why;
  };
  const Case cases[] = {
      {"directory", [](const ScratchDirectory& d) { return d.File(""); }, " is not a regular file"},
      {"FIFO",
       [](const ScratchDirectory& d) {
         mkfifo(d.File("fifo").c_str(), 0600);
         return d.File("fifo");
       },
       " is not a regular file"},
      {"device", [](const ScratchDirectory&) { return std::string("/dev/zero"); },
       " is not a regular file"},
      {"link",
       [](const ScratchDirectory& d) {
         d.Write("image.hex", "");
         fs::create_symlink(d.File("image.hex"), d.File("link.hex"));
         return d.File("link.hex");
       },
       " is a link, not a regular file"},
      {"huge sparse file",
       [](const ScratchDirectory& d) {
         d.Write("huge.hex", "");
         fs::resize_file(d.File("huge.hex"), std::uintmax_t{1} << 40);
         return d.File("huge.hex");
       },
       std::string(": ") + std::strerror(EFBIG)},
      {"missing directory", [](const ScratchDirectory& d) { return d.File("missing/chip.hex"); },
       std::string(": ") + std::strerror(ENOENT)},
  };
  for (const Case& c : cases) {
    const ScratchDirectory directory;
    const std::string path = c.make(directory);
    const auto before = directory.Files();
    ChipContents chip;
    std::string error;
    EXPECT_FALSE(ChipImageFile::Open(path, chip, error)) << c.name;
    EXPECT_TRUE(error.ends_with(c.why)) << c.name << ": " << error;
    EXPECT_EQ(directory.Files(), before) << c.name;
  }
}

// Two sessions on one chip: the second is refused while the first holds
// the image, then finds what the first saved, so no update is lost.
TEST(ChipImageFile, IsLockedForItsSession) {
  const ScratchDirectory directory;
  const std::string path = directory.File("chip.hex");
  ChipContents programmed;
  programmed.program[0] = 0x2805;
  std::string error;
  ChipContents blank;
  auto first = ChipImageFile::Open(path, blank, error);
  ASSERT_TRUE(first) << error;

  ChipContents second;
  EXPECT_FALSE(ChipImageFile::Open(path, second, error));
  EXPECT_EQ(error, "chip image " + path + " is in use by another session");

  ASSERT_TRUE(first->Save(programmed, error)) << error;
  first.reset();
  ASSERT_TRUE(ChipImageFile::Open(path, second, error)) << error;
  EXPECT_EQ(second, programmed);
}

}  // namespace
}  // namespace isp84
