#include "hexfile/record_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace isp84 {
namespace {

using Kind = Record::Kind;

struct DecodeCase {
  const char* line;
  Kind kind;
  int16_t wordCount = 0;
  int64_t byteAddress = 0;
};

TEST(RecordDecoderTest, ClassifiesOneLine) {
  std::vector<DecodeCase> cases = {
      {"", Kind::NotRecord},
      {"; example", Kind::NotRecord},
      {" :020000000528D1", Kind::NotRecord},
      {":00000001FF", Kind::NoData},  // the end record
      {":00000001FF  ", Kind::NoData},
      {":020000000528D1", Kind::Data, 1, 0x0000},
      {":040008008316031345", Kind::Data, 2, 0x0008},
      {":02400E00F13F80", Kind::Data, 1, 0x400E},
      {":020000000a28cc", Kind::Data, 1, 0x0000},
      {":020000000528D1 ; note", Kind::Data, 1, 0x0000},  // after the checksum
      {":0000000000", Kind::Data, 0, 0x0000},
      {":020000040000FA", Kind::NoData},
      {":02000005FFFFFB", Kind::NoData},
      // Not whole: cut short, a digit that is not hexadecimal, a wrong sum.
      {":", Kind::Bad},
      {":00", Kind::Bad},
      {":00000001F", Kind::Bad},
      {":020000000528", Kind::Bad},
      {":0200000005281", Kind::Bad},
      {":020000040001", Kind::Bad},
      {":0G0000000528D1", Kind::Bad},  // byte count
      {":0200 0000528D1", Kind::Bad},  // address
      {":020000 00528D1", Kind::Bad},  // record type
      {":020000000G28D1", Kind::Bad},  // data, low byte
      {":02000000052 D1", Kind::Bad},  // data, high byte
      {":020000040G00FA", Kind::Bad},  // data of a record that gives no words
      {":0200000005281X", Kind::Bad},  // checksum
      {":020000000528D2", Kind::Bad},
      {":00000001FE", Kind::Bad},
      {":030000000528FFD1", Kind::Bad},  // whole, but an odd byte count
  };
  // Up to the length of a record of 255 data bytes, with characters after it.
  const std::string longest = ":020000000528D1" + std::string(506, ' ');
  const std::string tooLong = longest + " ";
  const std::string comment = ";" + std::string(521, '-');
  cases.push_back({longest.c_str(), Kind::Data, 1, 0x0000});
  cases.push_back({tooLong.c_str(), Kind::Bad});
  cases.push_back({comment.c_str(), Kind::Bad});
  for (const auto& c : cases) {
    RecordDecoder decoder;
    const Record record = decoder.Decode(c.line);
    EXPECT_EQ(record.kind, c.kind) << c.line;
    if (c.kind == Kind::Data) {
      EXPECT_EQ(record.wordCount, c.wordCount) << c.line;
      EXPECT_EQ(record.byteAddress, c.byteAddress) << c.line;
    }
  }
}

// What a person is told about a bad record.
TEST(RecordDecoderTest, SaysWhatIsWrongWithABadRecord) {
  const struct {
    std::string_view line;
    std::string_view problem;
  } cases[] = {
      {":0G0000000528D1", "its byte count is not hexadecimal"},
      {":030000000528FFD1", "an odd byte count, which leaves half a word"},
      {":020000000528", "shorter than its byte count says"},
      {":0200 0000528D1", "a character that is not a hexadecimal digit"},
      {":020000000528D2", "its checksum does not match"},
  };
  for (const auto& c : cases) {
    RecordDecoder decoder;
    EXPECT_EQ(decoder.Decode(c.line).problem, c.problem) << c.line;
  }
  const std::string tooLong = ":020000000528D1" + std::string(507, ' ');
  EXPECT_EQ(RecordDecoder().Decode(tooLong).problem, "longer than any record");
}

TEST(RecordDecoderTest, TakesEachWordLowByteFirst) {
  const struct {
    const char* line;
    std::vector<int32_t> words;
  } cases[] = {
      {":020000000528D1", {0x2805}},
      {":020000000a28cc", {0x280A}},
      {":040008008316031345", {0x1683, 0x1303}},
      {":0807FC00FF3FFF3F0100020076", {0x3FFF, 0x3FFF, 0x0001, 0x0002}},
  };
  for (const auto& c : cases) {
    for (std::size_t i = 0; i < c.words.size(); ++i) {
      EXPECT_EQ(RecordDecoder::WordAt(c.line, static_cast<int16_t>(i + 1)), c.words[i])
          << c.line << " word " << i + 1;
    }
  }
}

// The address records move the data records after them; the byte address of a
// data record line that follows the given lines.
struct BaseCase {
  const char* name;
  std::vector<std::string> before;
  int64_t byteAddress;
};

void PrintTo(const BaseCase& c, std::ostream* out) {
  *out << c.name;
}

class RecordDecoderBase : public ::testing::TestWithParam<BaseCase> {};

TEST_P(RecordDecoderBase, AddsTheBaseToTheAddressField) {
  RecordDecoder decoder;
  for (const std::string& line : GetParam().before) decoder.Decode(line);
  const Record record = decoder.Decode(":02000400FF3FBC");
  ASSERT_EQ(record.kind, Kind::Data);
  EXPECT_EQ(record.byteAddress, GetParam().byteAddress);
}

INSTANTIATE_TEST_SUITE_P(
    , RecordDecoderBase,
    ::testing::Values(
        BaseCase{"None", {}, 0x0004}, BaseCase{"Linear", {":020000040001F9"}, 0x10004},
        BaseCase{"LinearHighBits", {":02000004842155"}, 0x84210004},
        BaseCase{"Segment", {":020000021000EC"}, 0x10004},
        BaseCase{"LaterRecordWins", {":020000040001F9", ":020000040000FA"}, 0x0004},
        BaseCase{"SegmentReplacesLinear", {":020000040001F9", ":020000020100FB"}, 0x1004},
        BaseCase{"KeptAcrossOtherLines",
                 {":020000040001F9", "; note", ":020000000528D1", ":00000001FF  "},
                 0x10004},
        BaseCase{"AddressRecordOfFourBytesSetsNothing", {":0400000400010000F7"}, 0x0004},
        BaseCase{"CutAddressRecordSetsNothing", {":020000040001"}, 0x0004}),
    [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace isp84
