#include "platform/path_case.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/fake_stop_request.h"
#include "testing/scratch_directory.h"

namespace isp84 {
namespace {

namespace fs = std::filesystem;

class PathCaseTest : public ::testing::Test {
 protected:
  PathCaseTest() { directory_.Enter(); }

  // Every spelling the search offers, none of them taken.
  std::vector<std::string> Offered(const std::string& path) {
    std::vector<std::string> offered;
    FindIgnoringCase(
        path,
        [&](const std::string& each) {
          offered.push_back(each);
          return false;
        },
        stop_);
    return offered;
  }

  testing::FakeStopRequest stop_;

 private:
  testing::ScratchDirectory directory_;
};

std::string Repeated(const std::string& component, int times) {
  std::string path;
  for (int i = 0; i < times; ++i) path += component + "/";
  return path;
}

TEST_F(PathCaseTest, SpellingsOfOneDirectoryAreFollowedOnce) {
  // Each of t/a and t/A leads back to t, so t/a/a/.../x has 2^k spellings.
  fs::create_directory("t");
  fs::create_directory_symlink(".", "t/a");
  fs::create_directory_symlink(".", "t/A");
  std::ofstream("t/x") << "x";

  EXPECT_EQ(Offered("t/" + Repeated("a", 12) + "X"),
            std::vector<std::string>{"t/A/" + Repeated("A", 11) + "x"});
}

TEST_F(PathCaseTest, DistinctSpellingsAreFollowedUpToTheBound) {
  // d and D at each of seven depths: 128 distinct directories at the last.
  std::vector<std::string> level{""};
  for (int depth = 0; depth < 7; ++depth) {
    std::vector<std::string> next;
    for (const std::string& prefix : level) {
      for (const char* name : {"D", "d"}) next.push_back(prefix + name + "/");
    }
    level = next;
  }
  for (const std::string& directory : level) {
    fs::create_directories(directory);
    std::ofstream(directory + "x") << "x";
  }

  const std::vector<std::string> offered = Offered(Repeated("d", 7) + "x");

  ASSERT_EQ(offered.size(), MostSpellingsFollowed);
  EXPECT_EQ(offered.front(), Repeated("D", 7) + "x");
}

TEST_F(PathCaseTest, HeedsTheStopRequest) {
  fs::create_directory("t");
  stop_.signal = SIGINT;
  EXPECT_THROW(Offered("T/X"), StopRequested);
}

}  // namespace
}  // namespace isp84
