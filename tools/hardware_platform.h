#pragma once

#include <memory>
#include <string>

#include "platform/linux_clock.h"
#include "platform/linux_console.h"
#include "platform/linux_file_writer.h"
#include "platform/linux_object_file.h"
#include "platform/linux_stop_request.h"
#include "platform/port.h"
#include "run/platform.h"

namespace isp84 {

// What isp84 and isp84-read run on: the first parallel port, with the
// computer's own clock, signals, console and files.
class HardwarePlatform {
 public:
  // Null, with one line naming what was tried and why it failed, when the
  // port cannot be had.
  static std::unique_ptr<HardwarePlatform> Open(std::string& error);

  Platform platform() { return {*port_, clock_, stop_, console_, objectFile_, files_}; }

 private:
  explicit HardwarePlatform(std::unique_ptr<Port> port) : port_(std::move(port)) {}

  std::unique_ptr<Port> port_;
  LinuxClock clock_;
  LinuxStopRequest stop_;
  LinuxConsole console_;
  LinuxObjectFile objectFile_;
  LinuxFileWriter files_;
};

}  // namespace isp84
