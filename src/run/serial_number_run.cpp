#include "run/serial_number_run.h"

#include <cstring>
#include <string>

#include "run/run_outcome.h"
#include "run/serial_number.h"

namespace isp84 {

bool SerialNumberRun::Take(const SerialChoice& choice, const Part& part, Console& console,
                           StopRequest& stop) {
  uint64_t number = 0;
  if (const int error = counter_->Take(number); error != 0) {
    // A wait for the counter that a signal cut short is a stop like any other.
    stop.StopIfRequested();
    console.WriteLine("Serial number: cannot take one from " + *choice.counterFile + ": " +
                      (error == EINVAL ? "it holds no number" : std::strerror(error)) +
                      ", exiting.");
    return false;
  }
  taken_ = true;
  const SerialWords serial = SerialNumberWords(part, choice, number);
  if (!serial.error.empty()) {
    console.WriteLine("Serial number: " + serial.error + ", exiting.");
    return false;
  }
  number_ = number;
  words_ = serial.words;
  console.WriteLine("Serial number:      " + std::to_string(number));
  return true;
}

int SerialNumberRun::Use(Console& console, const SerialChoice& choice) {
  taken_ = false;
  const int error = counter_->Advance();
  if (error == 0) return Success;
  console.WriteLine("Serial number: the chip holds " + std::to_string(*number_) + ", but " +
                    *choice.counterFile + " cannot record it: " + std::strerror(error) +
                    "; the next chip would get it too, so this one fails.");
  return error;
}

}  // namespace isp84
