#include "hexfile/hex_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "hexfile/record_decoder.h"

namespace isp84 {
namespace {

TEST(HexWriterTest, WritesRecordsWithTheirChecksum) {
  std::string text;
  AppendRecord(text, 0x0000, 0x00, std::vector<uint8_t>{0x05, 0x28});
  AppendRecord(text, 0x0008, 0x00, std::vector<uint8_t>{0x83, 0x16, 0x03, 0x13});
  AppendRecord(text, 0x0000, 0x04, std::vector<uint8_t>{0x00, 0x00});
  AppendEndRecord(text);
  EXPECT_EQ(text,
            ":020000000528D1\r\n"
            ":040008008316031345\r\n"
            ":020000040000FA\r\n"
            ":00000001FF\r\n");
}

// The words of every data record in the text, with their word addresses.
std::vector<std::pair<int64_t, int32_t>> DecodedWords(const std::string& text,
                                                      std::size_t& longestRecord) {
  std::vector<std::pair<int64_t, int32_t>> words;
  RecordDecoder decoder;
  longestRecord = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    const std::string line = text.substr(start, end - start);
    start = end + 2;
    const Record record = decoder.Decode(line);
    EXPECT_EQ(record.kind, Record::Kind::Data) << line;
    longestRecord = std::max(longestRecord, static_cast<std::size_t>(2 * record.wordCount));
    for (int16_t i = 1; i <= record.wordCount; ++i) {
      words.emplace_back(record.byteAddress / 2 + i - 1, RecordDecoder::WordAt(line, i));
    }
  }
  return words;
}

TEST(HexWriterTest, SplitsWordsIntoRecordsOfTheSizeGiven) {
  std::vector<uint16_t> words(300);
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = static_cast<uint16_t>(i * 0x0123);
  std::vector<std::pair<int64_t, int32_t>> expected;
  for (std::size_t i = 0; i < words.size(); ++i) expected.emplace_back(0x2100 + i, words[i]);

  for (const std::size_t recordBytes : {2u, 16u, 32u, 64u, 254u}) {
    std::string text;
    AppendWords(text, 0x2100, words, recordBytes);
    std::size_t longestRecord = 0;
    EXPECT_EQ(DecodedWords(text, longestRecord), expected) << recordBytes;
    EXPECT_EQ(longestRecord, recordBytes);
  }
}

}  // namespace
}  // namespace isp84
