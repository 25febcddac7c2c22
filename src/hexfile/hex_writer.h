#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace isp84 {

// Intel HEX as every file this project writes has it: upper-case digits, the
// record checksum, CR LF line ends.

// One record of any type.
void AppendRecord(std::string& text, uint16_t address, uint8_t type, std::span<const uint8_t> data);

// Words as data records of at most recordBytes bytes (even, 2 to 254), each
// word low byte first at byte address 2 x its word address. The words lie
// below word address 0x8000, where a byte address still fits in a record.
void AppendWords(std::string& text, uint16_t firstWordAddress, std::span<const uint16_t> words,
                 std::size_t recordBytes);

void AppendEndRecord(std::string& text);

}  // namespace isp84
