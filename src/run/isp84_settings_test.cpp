#include "run/isp84_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "run/isp84_command_line.h"
#include "testing/scratch_directory.h"

namespace isp84 {
namespace {

using testing::ScratchDirectory;

TEST(Isp84Settings, LooksInTheSystemFileThenTheUsersOwn) {
  const struct {
    const char* xdg;
    const char* home;
    std::vector<std::string> paths;
  } cases[] = {
      {"/x", "/home/u", {"/etc/isp84.conf", "/x/isp84/isp84.conf"}},
      {nullptr, "/home/u", {"/etc/isp84.conf", "/home/u/.config/isp84/isp84.conf"}},
      // A relative XDG_CONFIG_HOME counts for nothing.
      {"rel", "/home/u", {"/etc/isp84.conf", "/home/u/.config/isp84/isp84.conf"}},
      {nullptr, nullptr, {"/etc/isp84.conf"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SettingsFilePaths(c.xdg, c.home), c.paths);
}

// The user's file stands over the system's, the command line over both, and
// each setting keeps where it came from.
TEST(Isp84Settings, ALaterFileAndTheCommandLineStandOverEarlierSettings) {
  ScratchDirectory directory;
  directory.Write("system", "# the bench's programmer\nport = 0x278\nvdd-switch = no\n");
  directory.Write("user", "\n  vdd-switch = yes   # D6 fitted\n");
  const std::vector<std::string> paths{directory.File("system"), directory.File("missing"),
                                       directory.File("user")};
  Request settings;
  std::string error;
  ASSERT_TRUE(TakeSettingsFiles(paths, settings, error)) << error;
  EXPECT_EQ(settings.port, "0x278");
  EXPECT_EQ(settings.origins.port, directory.File("system") + ":2");
  EXPECT_TRUE(settings.vddSwitch);
  EXPECT_EQ(settings.origins.vddSwitch, directory.File("user") + ":2");

  const std::vector<std::string> arguments{"--no-vdd-switch", "-P", "/dev/parport1", "prog"};
  const Request request = ParseIsp84CommandLine(arguments, settings).request;
  EXPECT_FALSE(request.vddSwitch);
  EXPECT_EQ(request.port, "/dev/parport1");
  EXPECT_EQ(request.origins.vddSwitch, "command line");
  EXPECT_EQ(request.origins.port, "command line");
  const Request untouched =
      ParseIsp84CommandLine(std::vector<std::string>{"prog"}, settings).request;
  EXPECT_TRUE(untouched.vddSwitch);
  EXPECT_EQ(untouched.origins.vddSwitch, settings.origins.vddSwitch);
}

TEST(Isp84Settings, RefusesAFileThatWillNotDoWithItsLineAndTheReason) {
  ScratchDirectory directory;
  const struct {
    const char* text;
    const char* error;  // after "PATH:"
  } cases[] = {
      {"port = 0x378\ncolour = red\n", "2: unknown key 'colour' (known: port, vdd-switch)"},
      {"vdd-switch = maybe\n", "1: vdd-switch takes yes or no, got 'maybe'"},
      {"vdd-switch\n", "1: not a setting: write it as 'key = value'"},
      {"= yes\n", "1: not a setting: write it as 'key = value'"},
      {"port =\n",
       "1: port needs a ppdev device (/dev/parport1) or a hexadecimal I/O base (0x278)"},
      {"port = 0x378\nport  only\n", "2: not a setting: write it as 'key = value'"},
  };
  for (const auto& c : cases) {
    directory.Write("conf", c.text);
    const std::vector<std::string> paths{directory.File("conf")};
    Request settings;
    std::string error;
    EXPECT_FALSE(TakeSettingsFiles(paths, settings, error)) << c.text;
    EXPECT_EQ(error, directory.File("conf") + ":" + c.error) << c.text;
  }
  // A file that is there but cannot be read is no missing file.
  const std::vector<std::string> folder{directory.File("")};
  Request settings;
  std::string error;
  EXPECT_FALSE(TakeSettingsFiles(folder, settings, error));
  EXPECT_EQ(error, directory.File("") + ": not a regular file");
}

}  // namespace
}  // namespace isp84
