#include "sim/output_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/scratch_directory.h"

namespace isp84 {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDirectory;

TEST(OutputsApartFromObjectFile, RefusesAnOutputThatIsTheObjectFileHoweverNamed) {
  struct Case {
    const char* name;
    std::string SimSettings::*output;
    std::string outputName;               // in the directory
    std::vector<std::string> objectFile;  // its candidate names, in the directory
    bool apart;
  };
  const Case cases[] = {
      {"the same name", &SimSettings::traceFile, "prog.hex", {"prog.hex"}, false},
      {"another spelling", &SimSettings::vcdFile, "sub/../prog.hex", {"prog.hex"}, false},
      {"a link to it", &SimSettings::chipFile, "link.hex", {"prog.hex"}, false},
      {"found ignoring case", &SimSettings::traceFile, "prog.hex", {"PROG.HEX", "PROG.hex"}, false},
      {"a new file of the name", &SimSettings::traceFile, "new.hex", {"new.hex"}, false},
      {"another file", &SimSettings::chipFile, "chip.hex", {"prog.hex"}, true},
      {"a new file", &SimSettings::vcdFile, "new.vcd", {"prog.hex"}, true},
      {"no object file", &SimSettings::chipFile, "prog.hex", {}, true},
  };
  for (const Case& c : cases) {
    const ScratchDirectory directory;
    directory.Write("prog.hex", ":00000001FF\n");
    fs::create_directory(directory.File("sub"));
    fs::create_symlink(directory.File("prog.hex"), directory.File("link.hex"));
    SimSettings settings;
    settings.*c.output = directory.File(c.outputName);
    std::vector<std::string> candidates;
    for (const std::string& name : c.objectFile) candidates.push_back(directory.File(name));

    std::string error;
    EXPECT_EQ(OutputsApartFromObjectFile(settings, candidates, error), c.apart) << c.name;
    if (!c.apart) {
      EXPECT_TRUE(error.ends_with(c.outputName + " is the object file, which the session would "
                                                 "overwrite"))
          << c.name << ": " << error;
    }
  }
}

}  // namespace
}  // namespace isp84
