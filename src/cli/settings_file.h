#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace isp84 {

// A settings file as people write it by hand: one "key = value" a line;
// blank lines and lines whose first character that is not a space is '#'
// are skipped, and a '#' after a space ends the value.
struct SettingLine {
  int32_t number;  // from 1
  std::string key;
  std::string value;
};

// The file's settings in order. False, with "LINE: what is wrong" in error,
// at the first line that is not a setting.
bool SplitSettings(std::string_view text, std::vector<SettingLine>& settings, std::string& error);

// One key a settings file may give: adding a key is adding a row.
template <typename Settings>
struct SettingKey {
  std::string_view name;
  // Takes the value into the settings; origin says where it was written,
  // "FILE:LINE". False, with the problem in error, when the value will not do.
  bool (*take)(std::string_view value, std::string_view origin, Settings& settings,
               std::string& error);
};

// The keys' names, for the line that refuses an unknown one.
template <typename Settings>
std::string KeyNames(std::span<const SettingKey<Settings>> keys) {
  std::string names;
  for (const SettingKey<Settings>& key : keys)
    names += (names.empty() ? "" : ", ") + std::string(key.name);
  return names;
}

// Takes every setting of the file at path, whose text is given, in order. An
// unknown key, a line that is no setting or a value that will not do ends it:
// false, with "PATH:LINE: what is wrong" in error.
template <typename Settings>
bool TakeSettingsFile(std::span<const SettingKey<Settings>> keys, std::string_view path,
                      std::string_view text, Settings& settings, std::string& error) {
  std::vector<SettingLine> lines;
  if (!SplitSettings(text, lines, error)) {
    error = std::string(path) + ":" + error;
    return false;
  }
  for (const SettingLine& line : lines) {
    const std::string origin = std::string(path) + ":" + std::to_string(line.number);
    const SettingKey<Settings>* found = nullptr;
    for (const SettingKey<Settings>& key : keys) {
      if (key.name == line.key) found = &key;
    }
    if (found == nullptr) {
      error = origin + ": unknown key '" + line.key + "' (known: " + KeyNames(keys) + ")";
      return false;
    }
    std::string problem;
    if (!found->take(line.value, origin, settings, problem)) {
      error = origin + ": " + problem;
      return false;
    }
  }
  return true;
}

}  // namespace isp84
