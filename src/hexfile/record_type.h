#pragma once

#include <cstdint>

namespace isp84 {

// The Intel HEX record types this project reads or writes.
enum RecordType : uint8_t {
  DataRecord = 0x00,
  EndRecord = 0x01,
  ExtendedSegmentAddressRecord = 0x02,
  ExtendedLinearAddressRecord = 0x04,
};

}  // namespace isp84
