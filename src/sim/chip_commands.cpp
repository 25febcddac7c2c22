#include "sim/chip_commands.h"

namespace isp84 {
namespace {

constexpr int LowCommandBits = 0x0F;
constexpr int BeginProgrammingCommand = 8;
constexpr int BeginProgrammingOnlyCommand = 24;

constexpr int LowFiveBits = 0x1F;
constexpr int EndProgrammingCommand = 23;
constexpr int ChipEraseCommand = 31;
constexpr int Unknown = -1;

// The command as the part tells it apart.
int Decoded(const Part& part, int command) {
  const int low = command & LowCommandBits;
  switch (part.silicon.family) {
    case SiliconFamily::Pic16c84:
    case SiliconFamily::Pic16f84:
      return command;
    case SiliconFamily::Pic16f84a:
      // The top two bits are ignored, but tell 8 from 24 (DS30262E Table 2-2).
      return low == BeginProgrammingCommand ? command : low;
    case SiliconFamily::Pic16f62xa:
      // Only program-only, 8, needs bit 4 clear; no 1, 7 or 24 (DS41196G Table 2-3).
      if (low == 1 || low == 7) return Unknown;
      if (low == BeginProgrammingCommand) {
        return (command & 0x10) != 0 ? Unknown : BeginProgrammingOnlyCommand;
      }
      return low;
    case SiliconFamily::Pic12f6xx:
      // The top two bits are ignored but for 8, internally timed and
      // programming only; 24 and its end, 10, are not simulated; no 1 or 7
      // (DS41191D Table 2-1, p.5).
      if (low == 1 || low == 7 || low == 10) return Unknown;
      if (low == BeginProgrammingCommand) {
        return command == BeginProgrammingCommand ? BeginProgrammingOnlyCommand : Unknown;
      }
      return low;
    case SiliconFamily::Pic16f87xa: {
      // Five bits; no 1 or 7 (DS39589B Table 2-1).
      const int five = command & LowFiveBits;
      return five == 1 || five == 7 ? Unknown : five;
    }
  }
  return command;
}

}  // namespace

ChipOperation DecodeCommand(const Part& part, int command) {
  switch (Decoded(part, command)) {
    case 0:
      return ChipOperation::LoadConfiguration;
    case 1:
      return ChipOperation::EraseStepOne;
    case 2:
      return ChipOperation::LoadProgramData;
    case 3:
      return ChipOperation::LoadEepromData;
    case 4:
      return ChipOperation::ReadProgramData;
    case 5:
      return ChipOperation::ReadEepromData;
    case 6:
      return ChipOperation::IncrementAddress;
    case 7:
      return ChipOperation::EraseStepTwo;
    case BeginProgrammingCommand:
      return ChipOperation::BeginProgramming;
    case 9:
      return ChipOperation::BulkEraseProgram;
    case 11:
      return ChipOperation::BulkEraseEeprom;
    case EndProgrammingCommand:
      return part.silicon.family == SiliconFamily::Pic16f87xa ? ChipOperation::EndProgramming
                                                              : ChipOperation::Unknown;
    case ChipEraseCommand:
      return part.silicon.family == SiliconFamily::Pic16f87xa ? ChipOperation::ChipErase
                                                              : ChipOperation::Unknown;
    case BeginProgrammingOnlyCommand:
      // Only a part whose silicon has the program-only cycle knows it.
      return part.silicon.programOnlyNanoseconds > 0 ? ChipOperation::BeginProgrammingOnly
                                                     : ChipOperation::Unknown;
    default:
      return ChipOperation::Unknown;
  }
}

const char* OperationName(ChipOperation operation) {
  switch (operation) {
    case ChipOperation::LoadConfiguration:
      return "load configuration";
    case ChipOperation::LoadProgramData:
      return "load program data";
    case ChipOperation::LoadEepromData:
      return "load EE data";
    case ChipOperation::ReadProgramData:
      return "read program data";
    case ChipOperation::ReadEepromData:
      return "read EE data";
    case ChipOperation::IncrementAddress:
      return "increment address";
    case ChipOperation::BeginProgramming:
      return "begin programming";
    case ChipOperation::BeginProgrammingOnly:
      return "begin programming only";
    case ChipOperation::BulkEraseProgram:
      return "bulk erase program memory";
    case ChipOperation::BulkEraseEeprom:
      return "bulk erase EE data";
    case ChipOperation::EraseStepOne:
      return "erase sequence step 1";
    case ChipOperation::EraseStepTwo:
      return "erase sequence step 2";
    case ChipOperation::EndProgramming:
      return "end programming";
    case ChipOperation::ChipErase:
      return "chip erase";
    case ChipOperation::Unknown:
      break;
  }
  return "(unknown: ignored)";
}

bool HasDataFrame(ChipOperation operation) {
  switch (operation) {
    case ChipOperation::LoadConfiguration:
    case ChipOperation::LoadProgramData:
    case ChipOperation::LoadEepromData:
    case ChipOperation::ReadProgramData:
    case ChipOperation::ReadEepromData:
      return true;
    default:
      return false;
  }
}

bool IsBeginProgramming(ChipOperation operation) {
  return operation == ChipOperation::BeginProgramming ||
         operation == ChipOperation::BeginProgrammingOnly || operation == ChipOperation::ChipErase;
}

}  // namespace isp84
