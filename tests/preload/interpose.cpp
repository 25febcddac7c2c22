// The C library calls by which a program reaches the parallel port, answered by
// the fake port; every other file goes on to the C library. Loaded with
// LD_PRELOAD into the real isp84, which thus runs unchanged: its ppdev
// backend, its clock and a whole run.
#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "fake_parport.h"

namespace isp84::preload {
namespace {

// The interposed functions have no context to carry state in, so it lives
// here. Plain data, valid from the process's first call to its last.
int deviceFd = -1;  // stands for the device while it is open

// Made at the first open of the device, so that no C++ runs before; never
// destroyed, as calls still come after the static destructors have run.
FakeParport& Parport() {
  static FakeParport* const parport = new FakeParport(SettingsFromEnvironment());
  return *parport;
}

template <typename Function>
Function* Next(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

bool IsDevice(const char* path) {
  return path != nullptr && std::strcmp(path, FakeDevicePath()) == 0;
}

bool IsDevice(int fd) {
  return fd >= 0 && fd == deviceFd;
}

// The C library's result for a call that failed with error, or succeeded (0).
int Result(int error) {
  if (error == 0) return 0;
  errno = error;
  return -1;
}

// A descriptor of its own keeps its number from being given to another file.
int OpenDevice() {
  if (const int error = Parport().Open()) return Result(error);
  deviceFd = Next<int(const char*, int, ...)>("open")("/dev/null", O_RDWR | O_CLOEXEC);
  return deviceFd;
}

// The device, or the file through the C library's function of that name.
int Opened(const char* name, const char* path, int flags, mode_t mode) {
  if (IsDevice(path)) return OpenDevice();
  return Next<int(const char*, int, ...)>(name)(path, flags, mode);
}

int OpenedAt(const char* name, int directory, const char* path, int flags, mode_t mode) {
  if (IsDevice(path)) return OpenDevice();
  return Next<int(int, const char*, int, ...)>(name)(directory, path, flags, mode);
}

int Ioctl(int fd, unsigned long request, void* argument) {
  if (IsDevice(fd)) return Result(Parport().Ioctl(request, argument));
  return Next<int(int, unsigned long, ...)>("ioctl")(fd, request, argument);
}

int Close(int fd) {
  if (IsDevice(fd)) {
    // Forgotten first: writing the chip image opens and closes files of its own.
    deviceFd = -1;
    Parport().Close();
  }
  return Next<int(int)>("close")(fd);
}

// Always refused, so that no test ever reaches the real port registers.
int Ioperm() {
  return Result(Parport().Ioperm());
}

}  // namespace
}  // namespace isp84::preload

namespace preload = isp84::preload;

// Every name glibc gives open: plain and large-file, each also with a
// directory, and the fortified ones that take no mode.
#define ISP84_MODE_ARGUMENT(flags)    \
  mode_t mode = 0;                    \
  if (__OPEN_NEEDS_MODE(flags)) {     \
    va_list arguments;                \
    va_start(arguments, flags);       \
    mode = va_arg(arguments, mode_t); \
    va_end(arguments);                \
  }
#define ISP84_OPEN(name)                                     \
  extern "C" int name(const char* path, int flags, ...) {    \
    ISP84_MODE_ARGUMENT(flags)                               \
    return preload::Opened(#name, path, flags, mode);        \
  }                                                          \
  extern "C" int __##name##_2(const char* path, int flags) { \
    return preload::Opened(#name, path, flags, 0);           \
  }
#define ISP84_OPENAT(name)                                                  \
  extern "C" int name(int directory, const char* path, int flags, ...) {    \
    ISP84_MODE_ARGUMENT(flags)                                              \
    return preload::OpenedAt(#name, directory, path, flags, mode);          \
  }                                                                         \
  extern "C" int __##name##_2(int directory, const char* path, int flags) { \
    return preload::OpenedAt(#name, directory, path, flags, 0);             \
  }
ISP84_OPEN(open)
ISP84_OPEN(open64)
ISP84_OPENAT(openat)
ISP84_OPENAT(openat64)

extern "C" int ioctl(int fd, unsigned long request, ...) {
  va_list arguments;
  va_start(arguments, request);
  void* const argument = va_arg(arguments, void*);
  va_end(arguments);
  return preload::Ioctl(fd, request, argument);
}

extern "C" int close(int fd) {
  return preload::Close(fd);
}

extern "C" int ioperm(unsigned long, unsigned long, int) {
  return preload::Ioperm();
}
