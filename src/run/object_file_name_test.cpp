#include "run/object_file_name.h"

#include <gtest/gtest.h>

namespace isp84 {
namespace {

TEST(ObjectFileName, IsUpperCasedAndCompletedWhenItsLastComponentHasNoDot) {
  const std::string longName(100, 'a');
  struct Case {
    std::string argument;
    std::string name;
    std::vector<std::string> candidates;
  };
  const Case cases[] = {
      {"prog", "PROG.HEX", {"prog.HEX", "prog.hex"}},
      {"prog.hex", "PROG.HEX", {"prog.hex"}},
      // A dot in the file's own name, even last, keeps the name as it is.
      {"prog.", "PROG.", {"prog."}},
      {"dir.x/prog.hex", "DIR.X/PROG.HEX", {"dir.x/prog.hex"}},
      // A dot in a directory's name does not.
      {"./prog", "./PROG.HEX", {"./prog.HEX", "./prog.hex"}},
      {"../prog", "../PROG.HEX", {"../prog.HEX", "../prog.hex"}},
      {"dir.x/prog", "DIR.X/PROG.HEX", {"dir.x/prog.HEX", "dir.x/prog.hex"}},
      // Only a to z change case.
      {"Prög-1_é", "PRöG-1_é.HEX", {"Prög-1_é.HEX", "Prög-1_é.hex"}},
      // Long Linux paths stay whole.
      {longName, std::string(100, 'A') + ".HEX", {longName + ".HEX", longName + ".hex"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ObjectFileName(c.argument), c.name) << c.argument;
    EXPECT_EQ(ObjectFileCandidates(c.argument), c.candidates) << c.argument;
  }
}

}  // namespace
}  // namespace isp84
