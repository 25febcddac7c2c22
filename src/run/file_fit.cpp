#include "run/file_fit.h"

#include "text/format.h"

namespace isp84 {
namespace {

const std::string AnotherPart = ": is the file for another part? Exiting.";

// Empty when the file fits the part; else what does not fit.
std::string Misfit(const ObjectFileSummary& file, const Part& part) {
  if (part.config.implemented != WordBits) return {};
  const std::string name(part.name);
  const int32_t protection = part.config.protection;
  for (const int32_t config : file.configWords) {
    const int32_t bits = config & protection;
    if (bits != 0 && bits != protection) {
      return "Config Word " + HexWordText(config) + " sets some of the " + name +
             "'s protection bits (" + HexWordText(protection) + ") and clears others" + AnotherPart;
    }
  }
  const MemoryRegion& program = part.Memory(Region::ProgramMemory);
  if (file.lastProgramSpaceWord > program.last()) {
    return "Program word at " + HexWordText(static_cast<int32_t>(file.lastProgramSpaceWord)) +
           " lies beyond the " + name + "'s program memory (" + HexWordText(program.first) + "-" +
           HexWordText(program.last()) + ")" + AnotherPart;
  }
  return {};
}

}  // namespace

bool FileFits(const ObjectFileSummary& file, const Part& part, Console& console) {
  const std::string misfit = Misfit(file, part);
  if (misfit.empty()) return true;
  console.WriteLine(misfit);
  return false;
}

}  // namespace isp84
