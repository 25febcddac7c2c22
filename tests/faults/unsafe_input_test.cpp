// The programs as users run them, handed files and ports that they must
// refuse without harm: one line on standard error, and nothing overwritten,
// replaced or waited for.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/session.h"
#include "testing/child_process.h"
#include "testing/scratch_directory.h"

namespace isp84::testing {
namespace {

namespace fs = std::filesystem;

struct RefusalCase {
  const char* name;
  std::function<void(const ScratchDirectory&)> make;  // what the directory holds besides prog.hex
  std::vector<std::string> arguments;                 // isp84-sim's, run in the directory
  int exitCode;
  std::string line;  // standard error, after "isp84-sim: "
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.name;
}

void MakeFifo(const ScratchDirectory& directory) {
  mkfifo(directory.File("fifo").c_str(), 0600);
}

const RefusalCase RefusalCases[] = {
    {"TraceOverTheObjectFile",
     {},
     {"--trace", "prog.hex", "prog.hex"},
     2,
     "--trace prog.hex is the object file, which the session would overwrite\n"},
    {"VcdOverTheObjectFileFoundByCase",
     {},
     {"PROG", "--vcd=prog.hex"},
     2,
     "--vcd prog.hex is the object file, which the session would overwrite\n"},
    {"ChipOverTheObjectFileToVerify",
     {},
     {"--chip", "prog.hex", "--verify", "prog.hex"},
     2,
     "--chip prog.hex is the object file, which the session would overwrite\n"},
    {"ChipThatIsAFifo", MakeFifo, {"--chip", "fifo"}, 2, "chip image fifo is not a regular file\n"},
    {"ChipThatIsADevice",
     {},
     {"--chip", "/dev/zero"},
     2,
     "chip image /dev/zero is not a regular file\n"},
    {"SystemBoardPort",
     {},
     {"-P", "0x70", "prog.hex"},
     1,
     "bad port '0x70': I/O addresses below 0x100 belong to the system board, not to a parallel "
     "port\n"},
    {"MalformedPort",
     {},
     {"prog.hex", "--port=0x27g"},
     1,
     "bad port '0x27g': an I/O base is hexadecimal digits after 0x, such as 0x378\n"},
    {"UnknownOptionAfterTheFile",
     {},
     {"prog.hex", "--no-chips"},
     2,
     "unknown option --no-chips\nTry 'isp84-sim --help' for more information.\n"},
};

class Refused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refused, WithOneLineAndNothingTouched) {
  const RefusalCase& c = GetParam();
  const ScratchDirectory directory;
  const std::string program = ExampleFile("blink.hex");
  directory.Write("prog.hex", program);
  if (c.make) c.make(directory);
  ChildProgram run;
  run.arguments = {ISP84_SIM};
  run.arguments.insert(run.arguments.end(), c.arguments.begin(), c.arguments.end());
  run.directory = directory.File("");

  const ChildEnd end = RunChild(run);

  EXPECT_EQ(end.exitCode, c.exitCode);
  EXPECT_EQ(end.err, "isp84-sim: " + c.line);
  EXPECT_EQ(end.out, "");
  EXPECT_EQ(directory.Read("prog.hex"), program);
}

INSTANTIATE_TEST_SUITE_P(, Refused, ::testing::ValuesIn(RefusalCases),
                         [](const auto& each) { return std::string(each.param.name); });

// A second session on a chip image in use fails at once, leaving the image
// to the session that holds it.
TEST(ChipImage, InUseByAnotherSessionIsRefused) {
  const ScratchDirectory directory;
  directory.Write("chip.hex", "");
  const int held = open(directory.File("chip.hex").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  ChildProgram run;
  run.arguments = {ISP84_SIM, "--chip", directory.File("chip.hex")};

  const ChildEnd end = RunChild(run);
  close(held);

  EXPECT_EQ(end.exitCode, 2);
  EXPECT_EQ(end.err, "isp84-sim: chip image " + directory.File("chip.hex") +
                         " is in use by another session\n");
  EXPECT_EQ(directory.Read("chip.hex"), "");
}

// --force replaces a regular file only, before the chip is read: a FIFO or a
// link to standard output stays as it was.
TEST(ReadOutput, ThatIsNoRegularFileIsRefusedWithForce) {
  for (const char* name : {"fifo", "stdout"}) {
    const ScratchDirectory directory;
    MakeFifo(directory);
    fs::create_symlink("/proc/self/fd/1", directory.File("stdout"));
    ChildProgram run;
    run.arguments = {ISP84_SIM, "--read", name, "--force"};
    run.directory = directory.File("");

    const ChildEnd end = RunChild(run);

    EXPECT_EQ(end.exitCode, 1) << name;
    EXPECT_TRUE(end.out.ends_with(
        "\nOutput file is not a regular file, it will not be replaced, exiting.\n"))
        << end.out;
    EXPECT_EQ(end.out.find("Reading"), std::string::npos) << name;
    EXPECT_EQ(fs::symlink_status(directory.File("fifo")).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_symlink(directory.File("stdout")));
  }
}

}  // namespace
}  // namespace isp84::testing
