#pragma once

#include <cstdint>
#include <string>

#include "chip/part.h"
#include "hexfile/chip_image.h"

namespace isp84::bench {

// A small file where a pass has little to check: 24 program words with a run
// of 3FFF and a run of 1234, two ID locations, the configuration word and 8
// EE bytes with a run of 55, at the part's first cells. With protects, its
// configuration word asks for every protection bit of the part, which the
// run writes last. With retlwBeforeLast, also RetlwWord at the word before
// the last, where a read of OSCCAL one increment short lands.
std::string SmallFile(const Part& part, bool protects, bool retlwBeforeLast = false);
inline constexpr uint16_t RetlwWord = 0x34AA;
// The program word inside the small file's run of 3FFF.
inline constexpr int32_t SmallFileRunWord = 8;

// Every cell at random but the configuration word, whose protection is off,
// and a factory calibration, which is the factory's.
ChipContents RandomChip(const Part& part, uint64_t seed);

// How a session's chip starts: holding other words at random (with the
// factory's calibration), blank (a calibration lost too), as it leaves the
// factory, or near-blank (as the factory left it but RetlwWord at the word
// before the last, and an EE byte). Factory sessions program the small file
// with RetlwWord before the last word.
enum class Start { Other, Blank, Factory, NearBlank };
struct StartCase {
  const char* name;
  Start start;
};
inline constexpr StartCase Starts[] = {{"other", Start::Other},
                                       {"blank", Start::Blank},
                                       {"factory", Start::Factory},
                                       {"near-blank", Start::NearBlank}};
ChipContents StartChip(const Part& part, Start start, uint64_t seed);

// The configuration word of a chip that runs its own program from the
// internal oscillator with MCLR off: only a Vpp-first entry reaches it.
uint16_t LockingConfig(const Part& part, uint16_t config);

enum class FileStyle { RandomCells, SmallProgram, ReadImage, LongRuns };
inline constexpr FileStyle FileStyles[] = {FileStyle::RandomCells, FileStyle::SmallProgram,
                                           FileStyle::ReadImage, FileStyle::LongRuns};

struct SoakFile {
  std::string text;
  int32_t programWords;  // the file names program words 0 to programWords - 1
};

// A file of the style for the part, from seed: every cell at random; a short
// program; an image as --read writes it, mostly 3FFF; long runs of one value.
// With protects, as SmallFile.
SoakFile MakeSoakFile(const Part& part, FileStyle style, uint64_t seed, bool protects);

}  // namespace isp84::bench
