#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "sim/sim_session.h"

namespace isp84::preload {

// How the fake port is set up, from the environment:
//   ISP84_PRELOAD_DEVICE  the device it stands for; /dev/parport0 when unset
//   ISP84_PRELOAD_CHIP    the chip image, read when the device is opened (blank
//                         when missing) and written back when it is closed
//   ISP84_PRELOAD_FAIL    failures to give, as STEP:ERROR[,STEP:ERROR...] with
//                         STEP open, exclusive (PPEXCL), claim (PPCLAIM) or
//                         ioperm and ERROR a name such as EBUSY
//   ISP84_PRELOAD_SIGNAL  NAME@N: from the Nth write to the data register on,
//                         the program gets SIGNAME (INT, TERM or HUP) every
//                         millisecond, so signals come during transfers, sleeps
//                         and the shutdown alike
//   ISP84_PRELOAD_LAST_DATA  a file that gets the last value written to the
//                         data register, as two hexadecimal digits and a line
//                         end, when the device is closed
// The device's path, without C++ objects: asked at every open, from the first.
const char* FakeDevicePath();
struct FakeParportSettings {
  std::string chipFile;
  std::map<std::string, int> failures;  // step -> error number
  int signal = 0;                       // 0: none
  long signalFromWrite = 0;
  std::string lastDataFile;  // empty: not kept
  std::string problem;       // what was wrong with the environment
};
FakeParportSettings SettingsFromEnvironment();

// The device as ppdev shows it, with the simulated circuit and chip behind
// it running on the wall clock. It keeps the kernel's rules (PPEXCL before
// PPCLAIM, register access only while claimed) and reports on standard error
// what a real port would let pass but a programmer must not do: claiming
// without PPEXCL, closing without PPRELEASE, any other request.
class FakeParport {
 public:
  explicit FakeParport(FakeParportSettings settings) : settings_(std::move(settings)) {}

  // Each returns 0 or the error's number, as the kernel would.
  int Open();
  int Ioctl(unsigned long request, void* argument);
  int Close();
  // The answer to ioperm: always a refusal, so that no test touches real ports.
  int Ioperm() const;

 private:
  int Failure(const std::string& step) const;
  void DataWritten(unsigned char value);

  FakeParportSettings settings_;
  std::unique_ptr<SimSession> session_;
  bool exclusive_ = false;
  bool claimed_ = false;
  long writes_ = 0;
  unsigned char lastData_ = 0;
};

}  // namespace isp84::preload
