#include "fake_parport.h"

#include <linux/ioctl.h>
#include <linux/ppdev.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/port_choice.h"
#include "sim/sim_options.h"

namespace isp84::preload {
namespace {

constexpr std::array<std::pair<std::string_view, int>, 8> ErrorNames{{{"ENOENT", ENOENT},
                                                                      {"EACCES", EACCES},
                                                                      {"EPERM", EPERM},
                                                                      {"EBUSY", EBUSY},
                                                                      {"ENXIO", ENXIO},
                                                                      {"ENODEV", ENODEV},
                                                                      {"ENOSYS", ENOSYS},
                                                                      {"EIO", EIO}}};

void Report(const std::string& problem) {
  const std::string line = "isp84-preload: " + problem + "\n";
  // Standard error failing as well leaves nowhere to report it.
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
}

// Adds one STEP:ERROR; false when it is neither.
bool AddFailure(std::string_view item, std::map<std::string, int>& failures) {
  const std::size_t colon = item.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view step = item.substr(0, colon);
  if (step != "open" && step != "exclusive" && step != "claim" && step != "ioperm") return false;
  for (const auto& [name, error] : ErrorNames) {
    if (name == item.substr(colon + 1)) {
      failures[std::string(step)] = error;
      return true;
    }
  }
  return false;
}

// NAME@N into the settings; false when it is not that.
bool TakeSignal(std::string_view text, FakeParportSettings& settings) {
  const std::size_t at = text.find('@');
  const std::optional<int> signal = StopSignalNamed(text.substr(0, at));
  if (at == std::string_view::npos || !signal) return false;
  const std::string_view count = text.substr(at + 1);
  const auto [end, status] =
      std::from_chars(count.data(), count.data() + count.size(), settings.signalFromWrite);
  if (count.empty() || status != std::errc() || end != count.data() + count.size()) return false;
  settings.signal = *signal;
  return true;
}

// The program gets the signal now and then every millisecond, to its end.
void StartSignals(int signal) {
  sigevent event{};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = signal;
  timer_t timer{};
  const itimerspec every{.it_interval = {0, 1'000'000}, .it_value = {0, 1}};
  if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0 ||
      timer_settime(timer, 0, &every, nullptr) != 0) {
    Report("cannot start the signals: " + std::string(std::strerror(errno)));
  }
}

}  // namespace

const char* FakeDevicePath() {
  const char* device = std::getenv("ISP84_PRELOAD_DEVICE");
  return device != nullptr ? device : DefaultPpdevDevice;
}

FakeParportSettings SettingsFromEnvironment() {
  FakeParportSettings settings;
  if (const char* chip = std::getenv("ISP84_PRELOAD_CHIP")) settings.chipFile = chip;
  const char* failures = std::getenv("ISP84_PRELOAD_FAIL");
  std::string_view rest = failures != nullptr ? failures : "";
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    if (!AddFailure(item, settings.failures)) {
      settings.problem = "ISP84_PRELOAD_FAIL: cannot use '" + std::string(item) + "'";
    }
    rest = comma == std::string_view::npos ? "" : rest.substr(comma + 1);
  }
  if (const char* signal = std::getenv("ISP84_PRELOAD_SIGNAL")) {
    if (!TakeSignal(signal, settings)) {
      settings.problem = "ISP84_PRELOAD_SIGNAL: cannot use '" + std::string(signal) + "'";
    }
  }
  if (const char* lastData = std::getenv("ISP84_PRELOAD_LAST_DATA")) {
    settings.lastDataFile = lastData;
  }
  return settings;
}

int FakeParport::Failure(const std::string& step) const {
  const auto failure = settings_.failures.find(step);
  return failure == settings_.failures.end() ? 0 : failure->second;
}

int FakeParport::Open() {
  if (!settings_.problem.empty()) {
    Report(settings_.problem);
    return EINVAL;
  }
  if (const int error = Failure("open")) return error;
  if (session_) {
    Report(std::string(FakeDevicePath()) + " opened twice");
    return EBUSY;
  }
  SimSettings settings;
  settings.chipFile = settings_.chipFile;
  settings.realtime = true;
  std::string error;
  session_ = SimSession::Create(settings, error);
  if (!session_) {
    Report(error);
    return EIO;
  }
  return 0;
}

int FakeParport::Ioctl(unsigned long request, void* argument) {
  switch (request) {
    case PPEXCL:
      if (const int error = Failure("exclusive")) return error;
      // The kernel takes it only before the port is registered by the claim.
      if (claimed_) return EINVAL;
      exclusive_ = true;
      return 0;
    case PPCLAIM:
      if (const int error = Failure("claim")) return error;
      if (claimed_) return EINVAL;
      if (!exclusive_) Report("PPCLAIM without PPEXCL: another program could share the port");
      claimed_ = true;
      return 0;
    case PPRELEASE:
      if (!claimed_) return EINVAL;
      claimed_ = false;
      return 0;
    case PPWDATA:
      if (!claimed_) return EINVAL;
      DataWritten(*static_cast<const unsigned char*>(argument));
      return 0;
    case PPRSTATUS:
      if (!claimed_) return EINVAL;
      *static_cast<unsigned char*>(argument) = session_->port().ReadStatus();
      return 0;
    default:
      Report("unexpected ioctl request " + std::to_string(request) + " on " + FakeDevicePath());
      return ENOTTY;
  }
}

void FakeParport::DataWritten(unsigned char value) {
  session_->port().WriteData(value);
  lastData_ = value;
  if (++writes_ == settings_.signalFromWrite && settings_.signal != 0) {
    StartSignals(settings_.signal);
  }
}

int FakeParport::Close() {
  if (claimed_) Report(std::string(FakeDevicePath()) + " closed while claimed: PPRELEASE missing");
  claimed_ = false;
  exclusive_ = false;
  std::string error;
  const bool finished = session_->Finish(error);
  session_.reset();
  if (!finished) Report(error);
  if (!settings_.lastDataFile.empty()) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X\n", lastData_);
    if (!(std::ofstream(settings_.lastDataFile) << text)) {
      Report("cannot write " + settings_.lastDataFile);
    }
  }
  return 0;
}

int FakeParport::Ioperm() const {
  const int error = Failure("ioperm");
  return error != 0 ? error : EPERM;
}

}  // namespace isp84::preload
