#include "run/read_chip.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "device/region_text.h"
#include "text/format.h"

namespace isp84 {
namespace {

// Two faults, each in a pass of its own, still leave two reads of each
// cell that agree.
constexpr int MostWalks = 4;

bool Answered(const ChipWalk& walk) {
  return walk.chip != ChipContents(*walk.chip.part) || walk.deviceId != BlankWord;
}

// What the passes read of one judged cell, or of the device ID (no cell),
// until two reads agree.
struct CellVotes {
  std::optional<ChipCell> cell;
  std::vector<uint16_t> seen{};
  std::optional<uint16_t> settled{};

  void Count(const ChipWalk& walk) {
    const uint16_t value = cell ? CellValue(walk.chip, *cell) : walk.deviceId;
    if (std::ranges::find(seen, value) != seen.end()) settled = value;
    seen.push_back(value);
  }
};

// The judged cells on which no two reads agree yet, by region.
class OpenCells {
 public:
  explicit OpenCells(const Part& part) {
    for (const MemoryRegion& memory : part.memories) {
      open_[Index(memory.region)].assign(static_cast<std::size_t>(memory.cells), false);
    }
  }
  void Set(ChipCell cell, bool open) { open_[Index(cell.region)][cell.index] = open; }
  bool operator()(ChipCell cell) const { return open_[Index(cell.region)][cell.index]; }

 private:
  static std::size_t Index(Region region) { return static_cast<std::size_t>(region); }
  std::array<std::vector<bool>, 4> open_;
};

std::vector<CellVotes> JudgedCells(const Part& part, const CellChoice& judged) {
  std::vector<CellVotes> votes{{std::nullopt}};
  for (const MemoryRegion& memory : part.memories) {
    for (std::size_t index = 0; index < static_cast<std::size_t>(memory.cells); ++index) {
      if (judged({memory.region, index})) votes.push_back({ChipCell{memory.region, index}});
    }
  }
  return votes;
}

ChipReading Agreed(ChipWalk walk, const std::vector<CellVotes>& votes) {
  for (const CellVotes& vote : votes) {
    if (vote.cell) {
      SetCell(walk.chip, *vote.cell, *vote.settled);
    } else {
      walk.deviceId = *vote.settled;
    }
  }
  return {walk.chip, Answered(walk), walk.deviceId};
}

// The first whole walk proves every cell's position; later passes read
// again only the judged cells on which no two reads agree yet (the device
// ID always), each positioned and proven as a walk is: a read fault in one
// pass then costs a few cells, not a whole walk. A cell is taken only
// from two reads that agree; cells not judged are as the first walk read
// them.
std::optional<ChipReading> ReadUntilAlike(DeviceCommands& device, const Part& part,
                                          const WalkProgress& progress, const CellChoice& judged,
                                          std::optional<ChipWalk> first) {
  std::vector<CellVotes> votes = JudgedCells(part, judged);
  std::size_t cells = 1;  // the device ID
  for (const MemoryRegion& memory : part.memories) cells += static_cast<std::size_t>(memory.cells);
  OpenCells open(part);
  const auto count = [&](const ChipWalk& walk) {
    std::size_t stillOpen = 0;
    for (CellVotes& vote : votes) {
      if (vote.settled) continue;
      vote.Count(walk);
      if (vote.cell) open.Set(*vote.cell, !vote.settled);
      if (!vote.settled) ++stillOpen;
    }
    return stillOpen;
  };
  for (const CellVotes& vote : votes) {
    if (vote.cell) open.Set(*vote.cell, true);
  }
  int walks = 0;
  if (first) {
    count(*first);
    ++walks;
  }
  for (; walks < MostWalks; ++walks) {
    // A second pass over every cell is a whole walk, which proves its own position.
    const bool whole = !first || (walks == 1 && votes.size() == cells);
    const std::optional<ChipWalk> read =
        whole ? WalkChip(device, part, walks == 0 ? progress : NoProgress)
              : RereadCells(device, *first, std::cref(open));
    if (!read) continue;
    if (!first) first = read;
    if (count(*read) == 0) return Agreed(*first, votes);
  }
  return std::nullopt;
}

}  // namespace

std::optional<ChipReading> ReadChip(DeviceCommands& device, const Part& part,
                                    const WalkProgress& progress, const CellChoice& judged) {
  return ReadUntilAlike(device, part, progress, judged, std::nullopt);
}

std::optional<ChipReading> ConfirmWalk(DeviceCommands& device, const Part& part,
                                       const ChipWalk& first) {
  return ReadUntilAlike(device, part, NoProgress, EveryCell, first);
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
  console.WriteLine("A chip set to run with MCLR off reads so too: only a circuit with the");
  console.WriteLine("VDD switch reaches it (--vdd-switch), Vpp first.");
}

}  // namespace isp84
