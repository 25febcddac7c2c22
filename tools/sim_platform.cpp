#include "sim_platform.h"

#include "program_messages.h"

namespace isp84 {

std::unique_ptr<SimPlatform> SimPlatform::Create(const SimSettings& settings, std::string& error) {
  std::unique_ptr<SimSession> session = SimSession::Create(settings, error);
  if (!session) return nullptr;
  return std::unique_ptr<SimPlatform>(new SimPlatform(std::move(session)));
}

int SimPlatform::Finish(std::string_view program, int exitCode) {
  std::string error;
  if (session_->Finish(error)) return exitCode;
  return Report(program, error, exitCode == 0 ? 1 : exitCode);
}

}  // namespace isp84
