#include "sim/chip_image_file.h"

#include <gtest/gtest.h>

#include "testing/scratch_directory.h"

namespace isp84 {
namespace {

using testing::ScratchDirectory;

TEST(ChipImageFile, MissingFileIsABlankChip) {
  const ScratchDirectory directory;
  ChipContents chip;
  chip.program[0] = 0;
  std::string error;
  ASSERT_TRUE(LoadChipImage(directory.File("new.hex"), chip, error)) << error;
  EXPECT_EQ(chip, ChipContents());
}

TEST(ChipImageFile, SavesAndLoadsWithoutLeavingATemporaryFile) {
  const ScratchDirectory directory;
  directory.Write("chip.hex", "old");
  ChipContents chip;
  chip.program[7] = 0x0123;
  chip.eeprom[3] = 0x45;
  std::string error;
  ASSERT_TRUE(SaveChipImage(directory.File("chip.hex"), chip, error)) << error;
  EXPECT_EQ(directory.Files(), std::vector<std::string>{"chip.hex"});
  EXPECT_EQ(directory.Read("chip.hex"), ChipImageText(chip));

  ChipContents loaded;
  ASSERT_TRUE(LoadChipImage(directory.File("chip.hex"), loaded, error)) << error;
  EXPECT_EQ(loaded, chip);
}

TEST(ChipImageFile, MalformedImageIsAnErrorNamingTheFileAndLine) {
  const ScratchDirectory directory;
  directory.Write("bad.hex", ":00000001FF\r\njunk\r\n");
  ChipContents chip;
  std::string error;
  EXPECT_FALSE(LoadChipImage(directory.File("bad.hex"), chip, error));
  EXPECT_EQ(error,
            "chip image " + directory.File("bad.hex") + ": line 2: text after the end record");
}

TEST(ChipImageFile, UnreadableOrUnwritablePathIsAnError) {
  const ScratchDirectory directory;
  ChipContents chip;
  std::string error;
  EXPECT_FALSE(LoadChipImage(directory.File(""), chip, error));  // the directory itself
  EXPECT_NE(error.find("cannot read chip image"), std::string::npos) << error;
  EXPECT_FALSE(SaveChipImage(directory.File("missing/chip.hex"), chip, error));
  EXPECT_NE(error.find("cannot write chip image"), std::string::npos) << error;
}

}  // namespace
}  // namespace isp84
