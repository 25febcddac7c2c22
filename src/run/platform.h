#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_writer.h"
#include "platform/object_file.h"
#include "platform/port.h"
#include "platform/serial_counter.h"
#include "platform/state_files.h"
#include "platform/stop_request.h"

namespace isp84 {

// What a run works on: the programmer circuit and the computer around it.
struct Platform {
  Port& port;
  Clock& clock;
  StopRequest& stop;  // a signal that asks the run to end early
  Console& console;
  ObjectFile& objectFile;  // the file a run programs from
  FileWriter& files;       // the files a run writes
  StateFiles& state;       // what a cut run leaves for the next: a chip's saved calibration
  std::string portName{};  // the port as the user knows it, for the check
  SerialCounter* serials = nullptr;  // --serial: where the numbers come from
};

}  // namespace isp84
