#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/part_option.h"
#include "hexfile/chip_image.h"
#include "script/small_file.h"
#include "sim/chip_map.h"
#include "testing/child_process.h"
#include "testing/family_parts.h"
#include "testing/scratch_directory.h"

namespace isp84::testing {
namespace {

class Loop : public ::testing::TestWithParam<const Part*> {};

// Three chips, the second with a cell that never takes the file's word, the
// third from an image of a used chip: each gets one log line, and only the
// chips that pass use a serial number.
TEST_P(Loop, ProgramsEachChipOfTheSequenceUntilTheStop) {
  const Part& part = *GetParam();
  const ScratchDirectory directory;
  directory.Write("prog.hex", SmallFile(part));
  directory.Write("counter", "100\n");
  ChipContents used = FactoryChip(part);
  used.config &= 0x3FFC;
  directory.Write("c.hex", ChipImageText(used));
  // Missing images: blank chips.
  const std::string chips = directory.File("a.hex") + "," + directory.File("b.hex") +
                            ":0001=0000," + directory.File("c.hex");
  const ChildEnd end = RunChild(
      {.arguments = {ISP84_SIM, "--socket", PartOptionName(part), "--chips", chips, "--loop",
                     "--log", directory.File("log"), "--serial", "300", "--serial-file",
                     directory.File("counter"), directory.File("prog.hex")}});
  EXPECT_EQ(end.exitCode, 1) << end.out << end.err;
  EXPECT_TRUE(end.out.ends_with("Chips:              2 passed, 1 failed\n")) << end.out;
  std::istringstream lines(directory.Read("log"));
  std::vector<std::pair<std::string, std::string>> records;
  std::vector<uint16_t> configWords;
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json record = nlohmann::json::parse(line);
    records.emplace_back(record["result"], record["serial"]);
    configWords.push_back(record["configWord"]);
  }
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"success", "100"}, {"failure", "101"}, {"success", "101"}};
  EXPECT_EQ(records, expected);
  const uint16_t blank = CellValue(FactoryChip(part), {Region::ConfigWord, 0});
  EXPECT_EQ(configWords,
            (std::vector<uint16_t>{blank, blank, CellValue(used, {Region::ConfigWord, 0})}));
  EXPECT_EQ(directory.Read("counter"), "102\n");
}

INSTANTIATE_TEST_SUITE_P(Families, Loop, ::testing::ValuesIn(EachFamily),
                         [](const auto& each) { return PartOptionName(*each.param); });

// A stop while the socket is empty, with every chip passed: exit 0.
TEST(Loop, EndsWithExitZeroWhenNoneFailed) {
  const ScratchDirectory directory;
  directory.Write("prog.hex", SmallFile(Pic16f84a));
  const ChildEnd end =
      RunChild({.arguments = {ISP84_SIM, "--socket", "16f84a", "--chips",
                              directory.File("a.hex") + "," + directory.File("b.hex"), "--loop",
                              directory.File("prog.hex")}});
  EXPECT_EQ(end.exitCode, 0) << end.out << end.err;
  EXPECT_TRUE(end.out.ends_with("Chips:              2 passed, 0 failed\n")) << end.out;
}

}  // namespace
}  // namespace isp84::testing
