#include "hexfile/object_file_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "testing/memory_object_file.h"

namespace isp84 {
namespace {

using ::testing::ElementsAreArray;

std::vector<std::string> AllLines(ObjectFileReader& reader) {
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
  return lines;
}

std::vector<std::string> LinesOf(const std::string& contents) {
  testing::MemoryObjectFile file(contents);
  file.Open({"X.HEX"});
  ObjectFileReader reader(file);
  return AllLines(reader);
}

struct LineCase {
  const char* name;
  std::string contents;
  std::vector<std::string> lines;
};

void PrintTo(const LineCase& c, std::ostream* out) {
  *out << c.name;
}

class ObjectFileReaderLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ObjectFileReaderLines, SplitsTheFileIntoLines) {
  EXPECT_THAT(LinesOf(GetParam().contents), ElementsAreArray(GetParam().lines));
}

std::string Filler(std::size_t length) {
  return std::string(length, '7');
}

constexpr std::size_t Kept = ObjectFileReader::MaxLineLength;

INSTANTIATE_TEST_SUITE_P(
    , ObjectFileReaderLines,
    ::testing::Values(LineCase{"Empty", "", {}}, LineCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
                      LineCase{"Cr", "a\rb\r", {"a", "b"}}, LineCase{"Lf", "a\nb\n", {"a", "b"}},
                      LineCase{"LfCrIsTwoLineEnds", "a\n\rb", {"a", "", "b"}},
                      LineCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}},
                      LineCase{"EmptyLines", "\r\n\r\nc", {"", "", "c"}},
                      LineCase{"LastLineUnended", "a\r\nbc", {"a", "bc"}},
                      LineCase{"ByteFFIsAChar", "\xff\xfe\r\n", {"\xff\xfe"}},
                      LineCase{"CtrlZEndsTheFile", "a\r\nb\x1a\r\nc\r\n", {"a", "b"}},
                      LineCase{"CtrlZAfterCr", "a\r\x1a\nb", {"a"}},
                      LineCase{"CtrlZFirst",
                               "\x1a"
                               "a\r\n",
                               {}},
                      LineCase{"LongestKept", Filler(Kept) + "\r\nb", {Filler(Kept), "b"}},
                      LineCase{"LongLineCut", Filler(Kept) + "xyz\r\nb", {Filler(Kept), "b"}},
                      LineCase{"LongLineCutThroughLf", Filler(600) + "\nb", {Filler(Kept), "b"}},
                      LineCase{
                          "CrLfAcrossTheReadBuffer", Filler(4095) + "\r\nb", {Filler(Kept), "b"}},
                      LineCase{"LongLineAcrossTheReadBuffer",
                               "a\r\n" + Filler(5000) + "\r\nb",
                               {"a", Filler(Kept), "b"}}),
    [](const auto& each) { return std::string(each.param.name); });

TEST(ObjectFileReaderTest, ReopenStartsAgainAtTheFirstLine) {
  testing::MemoryObjectFile file("first\r\nsecond\r\n");
  file.Open({"X.HEX"});
  ObjectFileReader reader(file);
  reader.ReadLine();

  reader.Reopen();

  EXPECT_EQ(file.opens(), 2);
  EXPECT_THAT(AllLines(reader), ElementsAreArray({"first", "second"}));
}

}  // namespace
}  // namespace isp84
