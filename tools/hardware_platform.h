#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/linux_clock.h"
#include "platform/linux_console.h"
#include "platform/linux_file_writer.h"
#include "platform/linux_object_file.h"
#include "platform/linux_state_files.h"
#include "platform/linux_stop_request.h"
#include "platform/port.h"
#include "run/platform.h"

namespace isp84 {

// What isp84 runs on: a parallel port, with the computer's own clock,
// signals, console and files.
class HardwarePlatform {
 public:
  // The port as -P gives it (empty: the default one). Null, with one line
  // naming what was tried and why it failed, when the port cannot be had.
  static std::unique_ptr<HardwarePlatform> Open(const std::string& port, std::string& error);

  Platform platform() {
    return {*port_, clock_, stop_, console_, objectFile_, files_, state_, portName_};
  }

 private:
  HardwarePlatform(std::unique_ptr<Port> port, std::string portName)
      : port_(std::move(port)), portName_(std::move(portName)) {}

  std::unique_ptr<Port> port_;
  std::string portName_;
  LinuxClock clock_;
  LinuxStopRequest stop_;
  LinuxConsole console_;
  LinuxObjectFile objectFile_{stop_};
  LinuxFileWriter files_;
  LinuxStateFiles state_{UserStateDirectory()};
};

}  // namespace isp84
