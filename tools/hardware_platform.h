#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/linux_clock.h"
#include "platform/linux_file_writer.h"
#include "platform/linux_object_file.h"
#include "platform/linux_state_files.h"
#include "platform/linux_stop_request.h"
#include "platform/port.h"
#include "run/platform.h"
#include "run/request.h"

namespace isp84 {

// What isp84 runs on: a parallel port, with the computer's own clock,
// signals, console and files.
class HardwarePlatform {
 public:
  // The port as -P gives it (empty: the default one). Null, with one line
  // naming what was tried and why it failed, when the port cannot be had.
  // The request chooses where the text for a person goes.
  static std::unique_ptr<HardwarePlatform> Open(const Request& request, std::string& error);

  Platform platform() {
    return {*port_, clock_, stop_, *console_, objectFile_, files_, state_, portName_};
  }

 private:
  HardwarePlatform(std::unique_ptr<Port> port, std::string portName,
                   std::unique_ptr<Console> console)
      : port_(std::move(port)), portName_(std::move(portName)), console_(std::move(console)) {}

  std::unique_ptr<Port> port_;
  std::string portName_;
  LinuxClock clock_;
  LinuxStopRequest stop_;
  std::unique_ptr<Console> console_;
  LinuxObjectFile objectFile_{stop_};
  LinuxFileWriter files_;
  LinuxStateFiles state_{UserStateDirectory()};
};

}  // namespace isp84
