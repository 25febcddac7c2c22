#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/linux_file_writer.h"
#include "platform/linux_object_file.h"
#include "platform/linux_state_files.h"
#include "platform/linux_stop_request.h"
#include "run/platform.h"
#include "run/request.h"
#include "sim/sim_session.h"
#include "sim/sim_settings.h"

namespace isp84 {

// A stop asked for by a real signal (Ctrl-C) or by the simulated one.
class EitherStopRequest final : public StopRequest {
 public:
  explicit EitherStopRequest(StopRequest& simulated) : simulated_(simulated) {}
  int SignalReceived() override {
    const int signal = real_.SignalReceived();
    return signal != 0 ? signal : simulated_.SignalReceived();
  }

 private:
  LinuxStopRequest real_;
  StopRequest& simulated_;
};

// What isp84-sim runs on: the simulated circuit, with the computer's own
// signals, console and files.
class SimPlatform {
 public:
  // Null, with the reason, when a file the settings name cannot be used or
  // is the object file the request reads.
  static std::unique_ptr<SimPlatform> Create(const SimSettings& settings, const Request& request,
                                             std::string& error);

  Platform platform() {
    return {session_->port(), session_->clock(),      stop_, *console_, objectFile_, files_,
            state_,           "the simulated circuit"};
  }
  // Ends the session, writing the files the settings name, and gives the
  // program's exit code: the run's, unless a file cannot be written, which
  // program reports on standard error and which fails a run that succeeded.
  int Finish(std::string_view program, int exitCode);

 private:
  SimPlatform(std::unique_ptr<SimSession> session, std::unique_ptr<Console> console)
      : session_(std::move(session)), stop_(session_->stop()), console_(std::move(console)) {}

  std::unique_ptr<SimSession> session_;
  EitherStopRequest stop_;
  std::unique_ptr<Console> console_;
  LinuxObjectFile objectFile_{stop_};
  LinuxFileWriter files_;
  LinuxStateFiles state_{UserStateDirectory()};
};

}  // namespace isp84
