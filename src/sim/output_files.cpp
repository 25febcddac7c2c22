#include "sim/output_files.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <utility>

#include "platform/path_case.h"
#include "platform/stop_request.h"

namespace isp84 {
namespace {

namespace fs = std::filesystem;

// What the name leads to, through links, as an open for writing would.
std::optional<struct stat> Status(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return status;
}

// The outputs are checked before the session, which owns the stop request;
// the bounded search is over long before a signal would matter.
class NeverStops final : public StopRequest {
 public:
  int SignalReceived() override { return 0; }
};

std::optional<struct stat> ObjectFileStatus(const std::vector<std::string>& candidates) {
  std::optional<struct stat> found;
  const auto regular = [&](const std::string& path) {
    found = Status(path);
    if (found && !S_ISREG(found->st_mode)) found.reset();
    return found.has_value();
  };
  for (const std::string& candidate : candidates) {
    if (regular(candidate)) return found;
  }
  NeverStops neverStops;
  for (const std::string& candidate : candidates) {
    if (FindIgnoringCase(candidate, regular, neverStops)) return found;
  }
  return std::nullopt;
}

fs::path Normal(const std::string& path) {
  std::error_code error;
  return fs::absolute(path, error).lexically_normal();
}

bool IsObjectFile(const std::string& output, const std::optional<struct stat>& objectFile,
                  const std::vector<std::string>& candidates) {
  if (const std::optional<struct stat> status = Status(output); status && objectFile) {
    return status->st_dev == objectFile->st_dev && status->st_ino == objectFile->st_ino;
  }
  for (const std::string& candidate : candidates) {
    if (Normal(candidate) == Normal(output)) return true;
  }
  return false;
}

}  // namespace

bool OutputsApartFromObjectFile(const SimSettings& settings,
                                const std::vector<std::string>& objectFileCandidates,
                                std::string& error) {
  if (objectFileCandidates.empty()) return true;
  const std::optional<struct stat> objectFile = ObjectFileStatus(objectFileCandidates);
  const std::pair<const char*, const std::string*> outputs[] = {
      {"--chip", &settings.chipFile},
      {"--trace", &settings.traceFile},
      {"--vcd", &settings.vcdFile},
  };
  for (const auto& [option, path] : outputs) {
    if (!path->empty() && IsObjectFile(*path, objectFile, objectFileCandidates)) {
      error = std::string(option) + " " + *path +
              " is the object file, which the session would overwrite";
      return false;
    }
  }
  return true;
}

}  // namespace isp84
