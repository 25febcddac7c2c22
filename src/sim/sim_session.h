#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hexfile/chip_image.h"
#include "platform/clock.h"
#include "platform/port.h"
#include "platform/stop_request.h"
#include "sim/chip_image_file.h"
#include "sim/circuit_noise.h"
#include "sim/sim_settings.h"

namespace isp84 {

// The simulated programmer circuit with its PIC16C84, in simulated time:
// what isp84-sim and the end-to-end tests run the programmer on.
class SimSession {
 public:
  virtual ~SimSession() = default;

  // Locks and loads the chip image when the settings name one. Null, with
  // the reason in error, when the image cannot be used (ChipImageFile::Open)
  // or a file for the trace or the dump cannot be made.
  static std::unique_ptr<SimSession> Create(const SimSettings& settings, std::string& error);
  // The same with a chip that starts as contents and is kept in no file,
  // whatever the settings name.
  static std::unique_ptr<SimSession> Create(const SimSettings& settings, ChipContents contents,
                                            std::string& error);

  virtual Port& port() = 0;
  virtual Clock& clock() = 0;
  // The signal the settings name, once its time has come.
  virtual StopRequest& stop() = 0;
  // The chip's true content (also while protected), a programming cycle
  // that has run its time included.
  virtual ChipContents contents() = 0;
  virtual int64_t nanoseconds() const = 0;
  // The faults the settings' noise has injected so far.
  virtual int64_t noiseFaults() const = 0;
  // The events a fault can be placed at, so far, and as they stood at each
  // rise of MCLR to the programming voltage.
  virtual CircuitEvents events() const = 0;
  virtual std::vector<CircuitEvents> eventsAtVppRises() const = 0;
  // Ends the session: settles a programming cycle in progress, ends a trace
  // of a session with noise or placed faults with the count of each kind of
  // event, and writes the chip image, atomically, when the settings name
  // one. False with the
  // reason in error when the image cannot be written.
  virtual bool Finish(std::string& error) = 0;

 private:
  static std::unique_ptr<SimSession> Assemble(const SimSettings& settings, ChipContents contents,
                                              std::unique_ptr<ChipImageFile> chipFile,
                                              std::string& error);
};

}  // namespace isp84
