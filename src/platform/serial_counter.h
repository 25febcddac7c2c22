#pragma once

#include <cstdint>

namespace isp84 {

// Where the serial numbers come from: a counter that runs share, each
// number taken by one run at a time and used at most once.
class SerialCounter {
 public:
  virtual ~SerialCounter() = default;
  // Holds the counter against every other run and reads the next number
  // into number. 0, or the error's number.
  virtual int Take(uint64_t& number) = 0;
  // The number taken was used: the counter holds the one after it, on the
  // disk, and is let go. 0, or the error's number: the counter then still
  // holds the number taken.
  virtual int Advance() = 0;
  // The number taken was not used: the counter is let go as it stands.
  virtual void Release() = 0;
};

}  // namespace isp84
