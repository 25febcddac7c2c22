#pragma once

#include <cstdint>
#include <vector>

#include "hexfile/object_file_reader.h"
#include "testing/chip_holds_file.h"

namespace isp84::fuzz {

// Wide addresses: the walk must not hide an address the passes cannot hold.
using DataWord = testing::FileWord;

struct ObjectFileWalk {
  std::vector<DataWord> words;
  bool anyRecord = false;  // a good one, of any type
  bool badRecord = false;
};

// Reads every line from the reader's position to the end through the record
// rules, as the programming and verify passes do, and checks what each line
// and record gives them (FuzzFinding when it breaks a promise).
ObjectFileWalk WalkObjectFile(ObjectFileReader& reader);

}  // namespace isp84::fuzz
