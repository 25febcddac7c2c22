#include "testing/screen_text.h"

#include <vector>

namespace isp84::testing {

std::string ScreenText(std::string_view raw) {
  std::vector<std::string> lines(1);
  std::size_t column = 0;
  constexpr std::string_view clear = "\x1b[K";
  for (std::size_t i = 0; i < raw.size(); ++i) {
    std::string& line = lines.back();
    if (raw.substr(i, clear.size()) == clear) {
      line.resize(std::min(line.size(), column));
      i += clear.size() - 1;
    } else if (raw[i] == '\r') {
      column = 0;
    } else if (raw[i] == '\n') {
      lines.emplace_back();
      column = 0;
    } else {
      if (column < line.size()) {
        line[column] = raw[i];
      } else {
        line.resize(column, ' ');
        line.push_back(raw[i]);
      }
      ++column;
    }
  }
  std::string screen;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) screen += '\n';
    screen += lines[i];
  }
  return screen;
}

}  // namespace isp84::testing
