#include "run/read_chip.h"

#include <vector>

#include "device/region_text.h"
#include "text/format.h"

namespace isp84 {
namespace {

// Two faults, each in a walk of its own, still leave two walks that agree.
constexpr int MostWalks = 4;

bool Answered(const ChipWalk& walk) {
  return walk.chip != ChipContents(*walk.chip.part) || walk.deviceId != BlankWord;
}

// Walks on after the earlier walks until two agree.
std::optional<ChipReading> WalkUntilAlike(DeviceCommands& device, const Part& part,
                                          const WalkProgress& progress,
                                          std::vector<ChipWalk> walks) {
  for (auto walk = static_cast<int>(walks.size()); walk < MostWalks; ++walk) {
    const std::optional<ChipWalk> read = WalkChip(device, part, walk == 0 ? progress : NoProgress);
    if (!read) continue;
    for (const ChipWalk& earlier : walks) {
      if (earlier == *read) return ChipReading{read->chip, Answered(*read), read->deviceId};
    }
    walks.push_back(*read);
  }
  return std::nullopt;
}

}  // namespace

std::optional<ChipReading> ReadChip(DeviceCommands& device, const Part& part,
                                    const WalkProgress& progress) {
  return WalkUntilAlike(device, part, progress, {});
}

std::optional<ChipReading> ConfirmWalk(DeviceCommands& device, const Part& part,
                                       const ChipWalk& first) {
  return WalkUntilAlike(device, part, NoProgress, {first});
}

WalkProgress ReadingProgress(Console& console) {
  return [&console](Region region, int32_t wordAddress) {
    console.RestartLine();
    console.Write("Reading ");
    console.Write(RegionText(region));
    console.Write(" Addr: ");
    console.Write(HexWordText(wordAddress));
  };
}

void ReportNeverAlike(Console& console, std::string_view label) {
  console.RestartLine();
  console.WriteLine(std::string(label) + "the chip never read the same twice");
  console.WriteLine("The link is not reliable: try isp84 --check.");
}

void ExplainBlankOrEmpty(Console& console) {
  console.WriteLine("Without a write, a blank chip cannot be told from an empty socket, a");
  console.WriteLine("missing Vpp or an open data line: check that the chip sits in its socket");
  console.WriteLine("and that MCLR rises to 12-14 V, then program a file and verify it.");
}

}  // namespace isp84
