#pragma once

#include "run/programmer.h"
#include "run/request.h"

namespace isp84 {

// Each mode of a run, after the banner and the delay calibration. Each
// returns the exit code.
int ProgramChip(Programmer& programmer, const Request& request);
int ReadChipToFile(Programmer& programmer, const Request& request);
int VerifyChip(Programmer& programmer, const Request& request);
int EraseChip(Programmer& programmer, const Request& request);
int CheckProgrammer(Programmer& programmer, const Request& request);
int BlankCheckChip(Programmer& programmer, const Request& request);

}  // namespace isp84
