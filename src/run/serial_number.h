#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "chip/part.h"
#include "run/request.h"

namespace isp84 {

// A serial number as the cells it goes into, by word address.
struct SerialWords {
  std::map<int32_t, uint16_t> words;
  std::string error;  // why the number cannot be written there; empty when it can
};

// The number as `width` symbols, most significant first: decimal or
// hexadecimal digits, or bytes. In program memory each symbol is a RETLW
// (34xx) of its ASCII character, or of the byte; in EE data the character or
// the byte; in the ID locations, which show four bits each, the digit's value.
SerialWords SerialNumberWords(const Part& part, const SerialChoice& serial, uint64_t number);

}  // namespace isp84
