#include "cli/settings_file.h"

#include <algorithm>

namespace isp84 {
namespace {

constexpr std::string_view Spaces = " \t\r";

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(Spaces);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(Spaces) - first + 1);
}

// The line without a comment that follows a space.
std::string_view WithoutComment(std::string_view line) {
  for (std::size_t at = line.find('#'); at != std::string_view::npos; at = line.find('#', at + 1)) {
    if (at == 0 || Spaces.find(line[at - 1]) != std::string_view::npos) return line.substr(0, at);
  }
  return line;
}

bool IsKeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

}  // namespace

bool SplitSettings(std::string_view text, std::vector<SettingLine>& settings, std::string& error) {
  int32_t number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++number;
    const std::string_view line = Trimmed(WithoutComment(raw));
    if (line.empty()) continue;
    const std::size_t equals = line.find('=');
    const std::string_view key = Trimmed(line.substr(0, equals));
    const bool named = !key.empty() && std::ranges::all_of(key, IsKeyCharacter);
    if (equals == std::string_view::npos || !named) {
      error = std::to_string(number) + ": not a setting: write it as 'key = value'";
      return false;
    }
    settings.push_back({number, std::string(key), std::string(Trimmed(line.substr(equals + 1)))});
  }
  return true;
}

}  // namespace isp84
