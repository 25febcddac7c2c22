#include "run/isp84_settings.h"

#include <array>
#include <utility>

#include "cli/settings_file.h"
#include "platform/small_text_file.h"

namespace isp84 {
namespace {

constexpr std::string_view SystemSettingsFile = "/etc/isp84.conf";
// Far more than any settings file a person writes.
constexpr std::size_t MostSettingsBytes = 64 * 1024;

bool TakePortSetting(std::string_view port, std::string_view origin, Request& request,
                     std::string& error) {
  if (port.empty()) {
    error = "port needs a ppdev device (/dev/parport1) or a hexadecimal I/O base (0x278)";
    return false;
  }
  request.port = std::string(port);
  request.origins.port = std::string(origin);
  return true;
}

bool TakeVddSwitchSetting(std::string_view value, std::string_view origin, Request& request,
                          std::string& error) {
  constexpr std::array<std::pair<std::string_view, bool>, 6> Words{{{"yes", true},
                                                                    {"no", false},
                                                                    {"true", true},
                                                                    {"false", false},
                                                                    {"on", true},
                                                                    {"off", false}}};
  for (const auto& [word, on] : Words) {
    if (value != word) continue;
    request.vddSwitch = on;
    request.origins.vddSwitch = std::string(origin);
    return true;
  }
  error = "vdd-switch takes yes or no, got '" + std::string(value) + "'";
  return false;
}

constexpr SettingKey<Request> Isp84SettingKeys[] = {
    {"port", TakePortSetting},
    {"vdd-switch", TakeVddSwitchSetting},
};

}  // namespace

std::vector<std::string> SettingsFilePaths(const char* xdgConfigHome, const char* home) {
  std::vector<std::string> paths{std::string(SystemSettingsFile)};
  // A relative XDG_CONFIG_HOME is to be ignored, as the base directory rules say.
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
    paths.push_back(std::string(xdgConfigHome) + "/isp84/isp84.conf");
  } else if (home != nullptr && home[0] == '/') {
    paths.push_back(std::string(home) + "/.config/isp84/isp84.conf");
  }
  return paths;
}

bool TakeSettingsFiles(std::span<const std::string> paths, Request& request, std::string& error) {
  for (const std::string& path : paths) {
    std::string text;
    std::string problem;
    switch (ReadSmallTextFile(path, MostSettingsBytes, text, problem)) {
      case SmallFileRead::Missing:
        continue;
      case SmallFileRead::Failed:
        error = path + ": " + problem;
        return false;
      case SmallFileRead::Read:
        break;
    }
    if (!TakeSettingsFile<Request>(Isp84SettingKeys, path, text, request, error)) return false;
  }
  return true;
}

}  // namespace isp84
