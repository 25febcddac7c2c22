#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "platform/console.h"
#include "platform/serial_counter.h"
#include "platform/stop_request.h"
#include "run/request.h"

namespace isp84 {

// One chip's serial number: taken from the counter before the chip is
// written, recorded as used only once the chip has passed, and otherwise let
// go unused, also when the run ends early.
class SerialNumberRun {
 public:
  explicit SerialNumberRun(SerialCounter* counter) : counter_(counter) {}
  ~SerialNumberRun() {
    if (taken_) counter_->Release();
  }
  SerialNumberRun(const SerialNumberRun&) = delete;
  SerialNumberRun& operator=(const SerialNumberRun&) = delete;

  // Takes the next number, waiting for a run that holds the counter, and
  // lays it out for the part. False, with a line saying why, when it cannot.
  bool Take(const SerialChoice& choice, const Part& part, Console& console, StopRequest& stop);
  // The number's cells, by word address: empty until taken.
  const std::map<int32_t, uint16_t>& Words() const { return words_; }
  std::optional<uint64_t> Number() const { return number_; }
  // The chip passed: the counter moves past its number. Returns the exit
  // code: Success, or after a line saying that the chip holds a number the
  // counter still gives, the error's number.
  int Use(Console& console, const SerialChoice& choice);

 private:
  SerialCounter* counter_;
  bool taken_ = false;
  std::optional<uint64_t> number_{};
  std::map<int32_t, uint16_t> words_{};
};

}  // namespace isp84
