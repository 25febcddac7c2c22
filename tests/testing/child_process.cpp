#include "testing/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

extern char** environ;

namespace isp84::testing {
namespace {

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Reads every source to its end, all together, so that a program that
// fills one pipe while another is read does not stall.
void ReadToEnd(std::vector<std::pair<int, std::string*>> sources) {
  std::erase_if(sources, [](const auto& source) { return source.first < 0; });
  while (!sources.empty()) {
    std::vector<pollfd> waits;
    for (const auto& source : sources) waits.push_back({source.first, POLLIN, 0});
    if (poll(waits.data(), waits.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (std::size_t i = waits.size(); i-- > 0;) {
      if (waits[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(sources[i].first, buffer, sizeof buffer);
      if (got > 0) {
        sources[i].second->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        // A terminal whose other end is closed everywhere reports an error.
        sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
}

// A started program, its standard error collected through a pipe.
class Child {
 public:
  // out: its standard output; -1 for none.
  Child(const ChildProgram& program, int out) {
    int err[2];
    if (pipe2(err, O_CLOEXEC) != 0) return;
    errRead_ = err[0];
    std::vector<std::string> arguments = program.arguments;
    std::vector<std::string> environment = program.environment;
    const std::vector<char*> argv = Pointers(arguments);
    const std::vector<char*> envp = Pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out >= 0) {
      posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    } else {
      posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    }
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    if (!program.directory.empty()) {
      posix_spawn_file_actions_addchdir_np(&actions, program.directory.c_str());
    }
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    close(err[1]);
  }
  ~Child() {
    if (errRead_ >= 0) close(errRead_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Reads outRead (-1: nothing to read) and standard error to their ends,
  // then waits for the program to end.
  ChildEnd Finish(int outRead) {
    ChildEnd end;
    ReadToEnd({{outRead, &end.out}, {errRead_, &end.err}});
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) {
      end.exitCode = WEXITSTATUS(status);
    }
    return end;
  }

 private:
  pid_t pid_ = -1;
  int errRead_ = -1;
};

}  // namespace

std::vector<std::string> CurrentEnvironment() {
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable)
    environment.push_back(*variable);
  return environment;
}

ChildEnd RunChild(const ChildProgram& program) {
  if (program.output == ChildOutput::Closed) return Child(program, -1).Finish(-1);
  if (program.output == ChildOutput::Full) {
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    const ChildEnd end = Child(program, full).Finish(-1);
    close(full);
    return end;
  }
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  // No one will ever read what the program writes.
  if (program.output == ChildOutput::PipeWithoutReader) close(std::exchange(out[0], -1));
  Child child(program, out[1]);
  close(out[1]);
  const ChildEnd end = child.Finish(out[0]);
  if (out[0] >= 0) close(out[0]);
  return end;
}

ChildEnd RunChild(const ChildProgram& program, Terminal terminal) {
  Child child(program, terminal.secondary());
  terminal.CloseSecondary();
  return child.Finish(terminal.primary());
}

std::vector<int> RunChildrenAtOnce(std::vector<std::string> arguments, int count) {
  const std::vector<char*> argv = Pointers(arguments);
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    pid_t child = 0;
    children.push_back(
        posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? child : -1);
  }
  std::vector<int> exitCodes;
  for (const pid_t child : children) {
    int status = 0;
    const bool exited = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status);
    exitCodes.push_back(exited ? WEXITSTATUS(status) : -1);
  }
  return exitCodes;
}

}  // namespace isp84::testing
