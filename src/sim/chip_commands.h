#pragma once

#include <cstdint>

#include "chip/part.h"

namespace isp84 {

// What a 6-bit command does on a part: DS30262E Tables 2-1 and 2-2 (p.4),
// DS41196G Table 2-3 (p.5), DS39589B Table 2-1 (p.7), DS41191D Table 2-1 (p.5).
enum class ChipOperation : uint8_t {
  LoadConfiguration,
  LoadProgramData,
  LoadEepromData,
  ReadProgramData,
  ReadEepromData,
  IncrementAddress,
  BeginProgramming,      // 8: erase, then program
  BeginProgrammingOnly,  // 24: program without erasing
  BulkEraseProgram,      // 9
  BulkEraseEeprom,       // 11
  EraseStepOne,          // 1, in the erase sequences
  EraseStepTwo,          // 7
  EndProgramming,        // 23 on the PIC16F87xA
  ChipErase,             // 31 on the PIC16F87xA
  Unknown,
};

ChipOperation DecodeCommand(const Part& part, int command);
// As the trace names it.
const char* OperationName(ChipOperation operation);
// A load or a read: a data frame of 16 clocks follows the command.
bool HasDataFrame(ChipOperation operation);
bool IsBeginProgramming(ChipOperation operation);

}  // namespace isp84
