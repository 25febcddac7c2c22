#include "device/word_programmer.h"

#include "text/format.h"

namespace isp84 {
namespace {

bool UsesConfigurationLoad(Region region) {
  return region == Region::IdLocation || region == Region::ConfigWord;
}

}  // namespace

// A file word wider than its cell (FFFF in program memory, 1234 in EE data,
// a configuration word with its unimplemented bits set) counts as held when
// the bits the cell shows are equal.
bool WordProgrammer::Holds(int32_t wordAddress, int32_t read, int32_t target) const {
  const int32_t mask = part_.ReadMask(wordAddress);
  return (read & mask) == (target & mask);
}

int32_t WordProgrammer::TargetValue(int32_t wordAddress, int32_t dataValue) {
  const std::optional<FactoryCalibration>& calibration = part_.calibration;
  if (kept_ && wordAddress == calibration->osccalAddress) return kept_->osccal;
  if (wordAddress != ConfigWordAddress) return dataValue;
  int32_t word = dataValue;
  if (kept_) word = (word & ~calibration->configBits) | kept_->configBits;
  configFromFile_ = word & part_.config.implemented;
  const ConfigurationBits& config = part_.config;
  if (holdOffLockOut_ && config.LocksOutVddFirst(static_cast<uint16_t>(word))) {
    word |= config.mclrEnable;
  }
  return word | config.protectionLoad;
}

void WordProgrammer::Position(int32_t wordAddress, Region region, int32_t target) {
  if (UsesConfigurationLoad(region)) {
    device_.LoadConfiguration(target);
  } else if (region == Region::EepromData && device_.AddressCounter() < ConfigurationSpace) {
    device_.LoadConfiguration(0);
  }
  device_.AdvanceTo(wordAddress);
}

int32_t WordProgrammer::Read(Region region) {
  return region == Region::EepromData ? device_.ReadEepromData() : device_.ReadProgramData();
}

const ProgrammingCycle& WordProgrammer::CycleFor(Region region, int32_t read) const {
  // A part that can program without erasing saves the erase on a word that
  // already reads erased; EE data has its own cycle.
  if (region == Region::EepromData) return part_.eepromWrite;
  if (part_.programOnly && read == BlankWord) return *part_.programOnly;
  return part_.write;
}

bool WordProgrammer::ProgramWord(int32_t wordAddress, int32_t dataValue) {
  const int32_t target = TargetValue(wordAddress, dataValue);
  device_.ReenterIfPast(wordAddress);
  const Region region = part_.RegionOf(wordAddress);

  if (region == Region::Illegal) {
    // Elsewhere only blank words get here, each counted in the fit's one line.
    if (part_.outside == WordsOutside::Skipped) {
      ShowWordLine(console_, region, wordAddress, target);
      console_.WriteLine(" ! skipped");
    }
    return true;
  }
  ShowWordLine(console_, region, wordAddress, target);

  Position(wordAddress, region, target);
  const int32_t firstRead = Read(region);
  if (!Holds(wordAddress, firstRead, target)) {
    // In the configuration space the load that positions the chip latches
    // the word to program; elsewhere the chip already stands at the word.
    if (UsesConfigurationLoad(region)) device_.LoadConfiguration(target);
    device_.AdvanceTo(wordAddress);
    if (region == Region::ProgramMemory) device_.LoadProgramData(target);
    if (region == Region::EepromData) device_.LoadEepromData(target);
    device_.BeginProgramming(CycleFor(region, firstRead));
    ++TallyOf(tallies_, region).written;
  }

  const int32_t readBack = Read(region);
  if (Holds(wordAddress, readBack, target)) return true;
  ++TallyOf(tallies_, region).programErrors;
  if (readBack == BlankWord) ++blankFailures_;
  ShowNotVerified(console_, readBack & part_.ReadMask(wordAddress));
  return false;
}

bool WordProgrammer::VerifyWord(int32_t wordAddress, int32_t dataValue, int32_t chipWord) {
  const int32_t target = TargetValue(wordAddress, dataValue);
  const Region region = part_.RegionOf(wordAddress);
  RegionTally& tally = TallyOf(tallies_, region);
  ++tally.fileWords;
  if (region == Region::Illegal || Holds(wordAddress, chipWord, target)) return true;
  ++tally.verifyErrors;
  return false;
}

}  // namespace isp84
