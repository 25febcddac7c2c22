#include "hexfile/object_file_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "platform/text_object_file.h"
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

// A file that reads as the next text at each reopen, or that the reopen
// refuses once the texts run out.
class ChangingFile final : public ObjectFile {
 public:
  explicit ChangingFile(std::vector<std::string> texts) : texts_(std::move(texts)) {}

  bool Open(const std::vector<std::string>&) override { return Reopen(); }
  bool Reopen() override {
    if (opens_ == texts_.size()) return false;
    file_.emplace(texts_[opens_++]);
    return true;
  }
  std::size_t Read(std::span<char> buffer) override { return file_->Read(buffer); }
  void Close() override {}
  FileDate LastWriteDate() override { return {}; }

 private:
  std::vector<std::string> texts_;
  std::size_t opens_ = 0;
  std::optional<TextObjectFile> file_;
};

struct PassCase {
  const char* name;
  std::string first;  // what the first pass reads to its end
  std::string later;  // what the next pass reads
  bool trusted;
};

void PrintTo(const PassCase& c, std::ostream* out) {
  *out << c.name;
}

class ObjectFileReaderPasses : public ::testing::TestWithParam<PassCase> {};

TEST_P(ObjectFileReaderPasses, ALaterPassMustReadWhatTheFirstRead) {
  const PassCase& c = GetParam();
  ChangingFile file({c.first, c.later});
  file.Open({"X.HEX"});
  ObjectFileReader reader(file);
  AllLines(reader);
  reader.Reopen();

  if (c.trusted) {
    EXPECT_THAT(AllLines(reader), ElementsAreArray(LinesOf(c.first)));
  } else {
    try {
      AllLines(reader);
      ADD_FAILURE() << "the change was not seen";
    } catch (const UntrustedObjectFile& untrusted) {
      EXPECT_EQ(untrusted.reason, UntrustedObjectFile::Reason::Changed);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    , ObjectFileReaderPasses,
    ::testing::Values(PassCase{"Same", "a\r\nb\r\n", "a\r\nb\r\n", true},
                      // What follows the end mark was never read.
                      PassCase{"SameUpToTheEndMark", "a\r\nb\x1a",
                               "a\r\nb\x1a"
                               "c",
                               true},
                      PassCase{"Emptied", "a\r\nb\r\n", "", false},
                      PassCase{"Cut", "a\r\nb\r\n", "a\r\n", false},
                      PassCase{"OneByteChanged", "a\r\nb\r\n", "a\r\nc\r\n", false},
                      PassCase{"Grown", "a\r\nb\r\n", "a\r\nb\r\nc", false},
                      PassCase{"EndMarkRemoved", "a\x1a", "a\r\n", false},
                      // A device such as /dev/zero: other bytes from the first.
                      PassCase{"Zeros", "a\r\n", std::string(8192, '\0'), false}),
    [](const auto& each) { return std::string(each.param.name); });

TEST(ObjectFileReaderTest, AReopenThatFindsAnotherFileIsAChange) {
  ChangingFile file({"a\r\n"});
  file.Open({"X.HEX"});
  ObjectFileReader reader(file);
  AllLines(reader);

  EXPECT_THROW(reader.Reopen(), UntrustedObjectFile);
}

TEST(ObjectFileReaderTest, APassThatStoppedEarlyProvesNothing) {
  ChangingFile file({"a\r\nb\r\n", "c\r\n", "c\r\n"});
  file.Open({"X.HEX"});
  ObjectFileReader reader(file);
  reader.ReadLine();
  reader.Reopen();
  AllLines(reader);
  reader.Reopen();

  EXPECT_THAT(AllLines(reader), ElementsAreArray({"c"}));
}

TEST(ObjectFileReaderTest, AFileLargerThanAnyForThesePartsIsRefused) {
  const std::string line = ":020000000528D1\r\n";
  std::string text;
  while (text.size() < ObjectFileReader::MaxFileBytes) text += line;
  text.resize(ObjectFileReader::MaxFileBytes);
  testing::MemoryObjectFile fits(text);
  fits.Open({"X.HEX"});
  ObjectFileReader fitting(fits);
  EXPECT_NO_THROW(AllLines(fitting));

  testing::MemoryObjectFile tooLarge(text + "\n");
  tooLarge.Open({"X.HEX"});
  ObjectFileReader reader(tooLarge);
  try {
    AllLines(reader);
    ADD_FAILURE() << "read to the end";
  } catch (const UntrustedObjectFile& untrusted) {
    EXPECT_EQ(untrusted.reason, UntrustedObjectFile::Reason::TooLarge);
  }
}

}  // namespace
}  // namespace isp84
