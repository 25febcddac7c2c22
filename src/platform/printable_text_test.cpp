#include "platform/printable_text.h"

#include <gtest/gtest.h>

namespace isp84 {
namespace {

TEST(PrintableText, EscapesControlCharactersAndKeepsEverythingElse) {
  struct Case {
    std::string_view text;
    std::string shown;
  };
  for (const Case& c : {
           Case{"prog.hex", "prog.hex"},
           Case{"a\nb", "a\\nb"},
           Case{"\r\t", "\\r\\t"},
           Case{"\x1b[2J", "\\x1b[2J"},
           Case{std::string_view("\0\x07\x7f", 3), "\\x00\\x07\\x7f"},
           // A backslash and UTF-8 are no control characters.
           Case{"a\\n \xc3\xa9", "a\\n \xc3\xa9"},
       }) {
    EXPECT_EQ(PrintableText(c.text), c.shown);
  }
}

}  // namespace
}  // namespace isp84
