#include "hexfile/record_decoder.h"

#include <gtest/gtest.h>

#include <string>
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
      {":00000001FF", Kind::NotRecord},  // the end record: 11 characters
      {":020000000528D1", Kind::Data, 1, 0x0000},
      {":040008008316031345", Kind::Data, 2, 0x0008},
      {":02400E00F13F80", Kind::Data, 1, 0x400E},
      {":020000000a28d1", Kind::Data, 1, 0x0000},
      {":0200000005281X", Kind::Data, 1, 0x0000},  // the checksum is never read
      {":00000001FF  ", Kind::NoData},
      {":0000000000  ", Kind::Data, 0, 0x0000},
      {":020000040000FA", Kind::NoData},
      {":02000005FFFFFB", Kind::NoData},
      {":0200000005281", Kind::TooShort},
      {":020000040001", Kind::TooShort},
      {":030000000528D1", Kind::Bad},  // odd byte count
      {":0300000005281", Kind::Bad},   // odd, and too short for its data
      {":0G0000000528D1", Kind::Bad},
      {":0200 0000528D1", Kind::Bad},
      {":020000 00528D1", Kind::Bad},  // record type
      {":020000ZZ0528", Kind::Bad},    // record type, on a line too short for its data
      {":020000000G28D1", Kind::Bad},  // data, low byte
      {":02000000052 D1", Kind::Bad},  // data, high byte
      {":020000040G00FA", Kind::Bad},  // data of a record that gives no words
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

TEST(RecordDecoderTest, TakesEachWordLowByteFirst) {
  const struct {
    const char* line;
    std::vector<int32_t> words;
  } cases[] = {
      {":020000000528D1", {0x2805}},
      {":020000000a28d1", {0x280A}},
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
  const Record record = decoder.Decode(":02000400FF3FBE");
  ASSERT_EQ(record.kind, Kind::Data);
  EXPECT_EQ(record.byteAddress, GetParam().byteAddress);
}

INSTANTIATE_TEST_SUITE_P(
    , RecordDecoderBase,
    ::testing::Values(
        BaseCase{"None", {}, 0x0004}, BaseCase{"Linear", {":020000040001F9"}, 0x10004},
        BaseCase{"LinearHighBits", {":020000048421D6"}, 0x84210004},
        BaseCase{"Segment", {":020000021000EC"}, 0x10004},
        BaseCase{"LaterRecordWins", {":020000040001F9", ":020000040000FA"}, 0x0004},
        BaseCase{"SegmentReplacesLinear", {":020000040001F9", ":020000020100FB"}, 0x1004},
        BaseCase{"KeptAcrossOtherLines",
                 {":020000040001F9", "; note", ":020000000528D1", ":00000001FF  "},
                 0x10004},
        BaseCase{"AddressRecordOfFourBytesSetsNothing", {":0400000400010000F7"}, 0x0004},
        BaseCase{"TooShortAddressRecordSetsNothing", {":020000040001"}, 0x0004}),
    [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace isp84
