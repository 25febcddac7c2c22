#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_finding.h"
#include "fuzz/object_file_entry.h"
#include "fuzz/sim_run_entry.h"

namespace isp84::fuzz {
namespace {

struct Target {
  const char* name;  // its folder under fuzz/regressions
  std::function<void(std::string_view)> entry;
};

void PrintTo(const Target& target, std::ostream* out) {
  *out << target.name;
}

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class FuzzRegressions : public ::testing::TestWithParam<Target> {};

// Every input a fuzzer once failed on, through the entry point it failed in;
// the sanitizer build sees what the sanitizers reported.
TEST_P(FuzzRegressions, EachFindingNowPasses) {
  const std::filesystem::path folder =
      std::filesystem::path(ISP84_FUZZ_REGRESSIONS_DIR) / GetParam().name;
  ASSERT_TRUE(std::filesystem::is_directory(ISP84_FUZZ_REGRESSIONS_DIR));
  if (!std::filesystem::exists(folder)) GTEST_SKIP() << "no findings kept for this target";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    try {
      GetParam().entry(Contents(entry.path()));
    } catch (const FuzzFinding& finding) {
      ADD_FAILURE() << finding.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(, FuzzRegressions,
                         ::testing::Values(Target{"object_file", FuzzObjectFile},
                                           Target{"sim_run", FuzzSimulatedRun}),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace isp84::fuzz
