#include "fake_parport.h"

#include <linux/ioctl.h>
#include <linux/ppdev.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/port_choice.h"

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
      session_->port().WriteData(*static_cast<const unsigned char*>(argument));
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

int FakeParport::Close() {
  if (claimed_) Report(std::string(FakeDevicePath()) + " closed while claimed: PPRELEASE missing");
  claimed_ = false;
  exclusive_ = false;
  std::string error;
  const bool finished = session_->Finish(error);
  session_.reset();
  if (!finished) Report(error);
  return 0;
}

int FakeParport::Ioperm() const {
  const int error = Failure("ioperm");
  return error != 0 ? error : EPERM;
}

}  // namespace isp84::preload
