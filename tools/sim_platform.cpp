#include "sim_platform.h"

#include "program_messages.h"
#include "run/object_file_name.h"
#include "run_outputs.h"
#include "sim/output_files.h"

namespace isp84 {

std::unique_ptr<SimPlatform> SimPlatform::Create(const SimSettings& settings,
                                                 const Request& request, std::string& error) {
  // Checked before the session opens, and so truncates, any file.
  const bool readsObjectFile = request.mode == Mode::Program || request.mode == Mode::Verify;
  const std::vector<std::string> objectFile = readsObjectFile && request.file
                                                  ? ObjectFileCandidates(*request.file)
                                                  : std::vector<std::string>{};
  if (!OutputsApartFromObjectFile(settings, objectFile, error)) return nullptr;
  // isp84's --vdd-switch says the circuit has the switch: the simulated one has it then.
  SimSettings board = settings;
  board.vddSwitch = request.vddSwitch;
  std::unique_ptr<SimSession> session = SimSession::Create(board, error);
  if (!session) return nullptr;
  return std::unique_ptr<SimPlatform>(new SimPlatform(std::move(session), HumanConsole(request)));
}

int SimPlatform::Finish(std::string_view program, int exitCode) {
  std::string error;
  if (session_->Finish(error)) return exitCode;
  return Report(program, error, exitCode == 0 ? 1 : exitCode);
}

}  // namespace isp84
